#include "support/mixer_rig.h"

#include <cstring>

#include "core/smlist.h"
#include "core/state.h"
#include "driver/driver.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/vm.h"
#include "support/sample_bytes.h"

namespace testsupport {

MixerRig::MixerRig(pc::CardKind card) : rig(card) {
    pc::dos_set_free_bytes(1ll << 30);
    Homedir = home.path() + "/";
    for (SampleSlot& s : SampleTable) s = SampleSlot{};
    SampleTable[kNoSample].AreaStart = -1;
    SampleTable[kNoSample].Header.setRate(13000);
    WindowSample[0] = WindowSample[1] = kNoSample;
    ActiveWindow = 0;
    vminit(false);
    sndactive = recording = analyzing = smplaying = soundpaused = 0;
    curplaysmp = -1;
    SmCount = 0;
    rangemode = 4;
    loopplay = 0;
    fromcursor = 0;
    bool covox = card == pc::CardKind::Covox;
    minplayrate = covox ? 1000 : 4000;
    maxplayrate = covox ? 44100 : 23000;
    Samplerate = 10000;
    zinit(covox ? 4 : 3, 0x220, 7);
    rig.sink.tap.clear();  // the interrupt test's bytes
    rig.sink.starts.clear();
}

MixerRig::~MixerRig() {
    soundstop(0);
    zexit();
    vmdone();
    pc::dos_set_free_bytes(-1);
}

int MixerRig::sample(const std::vector<uint8_t>& bytes) {
    int s = smpnew();
    put_sample_bytes(s, bytes);
    SampleTable[s].DispStart = 0;
    SampleTable[s].DispEnd = SampleTable[s].Size;
    WindowSample[0] = int16_t(s);
    return s;
}

void MixerRig::pump_until_stopped(int limit_ms) {
    for (int i = 0; i < limit_ms && sndactive; ++i) {
        mixpump();
        pc::wait_step();
    }
}

void MixerRig::pump_until_tap(size_t n, int limit_ms) {
    for (int i = 0; i < limit_ms && sndactive && rig.sink.tap.size() < n; ++i) {
        mixpump();
        pc::wait_step();
    }
}

}  // namespace testsupport
