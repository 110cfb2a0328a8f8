#include "support/mixer_rig.h"

#include <cstring>

#include "driver/driver.h"
#include "model/app.h"
#include "model/config.h"
#include "model/engine.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/xms.h"
#include "sound/engine.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"
#include "support/sample_bytes.h"

namespace testsupport {

size_t lead() { return engine.leadin; }

MixerRig::MixerRig(pc::CardKind card) : rig(card) {
    pc::dos_set_free_bytes(1ll << 30);
    pc::xms_set_free_bytes(0);  // chunks on the swap file (and EMS), as the tests of them expect
    config.Homedir = home.path() + "/";
    store.SampleTable[kNoSample].AreaStart = -1;
    store.SampleTable[kNoSample].Header.setRate(13000);
    app.ActiveWindow = 0;
    vminit(false);
    soundengine.rangemode = kRangeSample;
    switches.loopplay = 0;
    bool covox = card == pc::CardKind::Covox;
    config.minplayrate = covox ? 1000 : 4000;
    config.maxplayrate = covox ? 44100 : 23000;
    app.Samplerate = 10000;
    zinit(covox ? 4 : 3, 0x220, 7);
    rig.sink.tap.clear();  // the interrupt test's bytes
    rig.sink.starts.clear();
}

MixerRig::~MixerRig() {
    soundstop(0);
    zexit();
    vmdone();
    pc::dos_set_free_bytes(-1);
    pc::xms_set_free_bytes(-1);
}

int MixerRig::sample(const std::vector<uint8_t>& bytes) {
    int s = smpnew();
    put_sample_bytes(s, bytes);
    store.SampleTable[s].DispStart = 0;
    store.SampleTable[s].DispEnd = store.SampleTable[s].Size;
    app.WindowSample[0] = int16_t(s);
    return s;
}

void MixerRig::pump_until_stopped(int limit_ms) {
    for (int i = 0; i < limit_ms && engine.sndactive; ++i) {
        mixpump();
        pc::wait_step();
    }
}

void MixerRig::pump_until_tap(size_t n, int limit_ms) {
    for (int i = 0; i < limit_ms && engine.sndactive && rig.sink.tap.size() < n; ++i) {
        mixpump();
        pc::wait_step();
    }
}

}  // namespace testsupport
