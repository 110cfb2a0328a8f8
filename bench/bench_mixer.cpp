// The mixer's cost: one second of 23 kHz output fed through mixpump (the stepped copy of a
// 44.1 kHz sample), and the pump's worst single call, each as a share of one core; the
// second's pumping also beside one memcpy of its 23,000 output bytes (x_memcpy).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "bench/bench_baseline.h"
#include "bench/bench_pump_timing.h"
#include "driver/driver.h"
#include "host/headless/headless_host.h"
#include "model/app.h"
#include "model/config.h"
#include "model/engine.h"
#include "pc/card.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "sound/engine.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"

namespace {

host::HeadlessHost clock_host;
constexpr int64_t kOutputBytes = 23000;  // one second at the card's rate

int setup() {
    pc::set_host(&clock_host);
    pc::boot();
    pc::dos_set_free_bytes(1ll << 30);
    config.Homedir = "/tmp/";
    for (SampleSlot& s : store.SampleTable) s = SampleSlot{};
    store.SampleTable[kNoSample].AreaStart = -1;
    vminit(false);
    pc::insert_card(pc::CardKind::SoundBlaster);
    allocdmabuffer();
    zinit(3, 0x220, 7);
    config.minplayrate = 4000;
    config.maxplayrate = 23000;
    int s = smpnew();
    int32_t size = 10 * 44100;
    for (int32_t at = 0; at < size;) {
        int32_t remaining;
        uint8_t* p = chunkaccess(1, s, at, &remaining, Access::Write);
        int32_t n = std::min(remaining, size - at);
        for (int32_t i = 0; i < n; ++i) p[i] = uint8_t((at + i) * 13);
        at += n;
    }
    store.SampleTable[s].Size = size;
    store.SampleTable[s].DispEnd = size;
    app.WindowSample[0] = int16_t(s);
    return s;
}

void BM_MixerSecondAt23k(benchmark::State& state) {
    static int s = setup();
    (void)s;
    double worst = 0, pumping = 0;
    for (auto _ : state) {
        app.Samplerate = 44100;
        soundengine.rangemode = 4;
        switches.loopplay = 1;
        playstart(0);
        timepumpsecond(mixpump, pumping, worst);
        soundstop(0);
    }
    // The pumps of one second of sound, as a share of one core over that second; the worst
    // call, as a share of the millisecond between two calls.
    state.counters["core_share"] = pumping / double(state.iterations());
    state.counters["worst_call_share"] = worst / 1e-3;
    state.counters["worst_call_us"] = worst * 1e6;
    state.counters["x_memcpy"] = pumping / double(state.iterations()) / plainbytes(Plain::Memcpy, kOutputBytes);
}
BENCHMARK(BM_MixerSecondAt23k)->Unit(benchmark::kMillisecond);

}  // namespace
