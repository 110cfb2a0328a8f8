// The digitizer's cost: one second of 25 kHz input (the Covox's fastest recording rate) taken
// from the ring into a sample by digipump, as a share of one core, with its worst call and
// beside one memcpy of the second's 25,000 bytes (x_memcpy); and one zbands call over a ring
// of noise, beside a plain read of the whole ring (x_read).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/bench_baseline.h"
#include "bench/bench_pump_timing.h"
#include "driver/driver.h"
#include "host/headless/headless_host.h"
#include "model/app.h"
#include "model/config.h"
#include "pc/audio.h"
#include "pc/card.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "sound/digitizer.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"

namespace {

host::HeadlessHost clock_host;
constexpr int64_t kInputBytes = 25000;  // one second at the recording rate

// A loud input, so that nothing waits for a signal.
class Noise final : public pc::AudioSink {
public:
    uint8_t input() override { return uint8_t(next_ = next_ * 1103515245u + 12345u) | 0x80; }

private:
    uint32_t next_ = 1;
} noise;

int setup() {
    pc::set_host(&clock_host);
    pc::boot();
    pc::set_audio(&noise);
    pc::dos_set_free_bytes(1ll << 30);
    config.Homedir = "/tmp/";
    for (SampleSlot& s : store.SampleTable) s = SampleSlot{};
    store.SampleTable[kNoSample].AreaStart = -1;
    store.SampleTable[kNoSample].Alias = -1;
    vminit(false);
    smpclip();
    pc::insert_card(pc::CardKind::Covox);
    allocdmabuffer();
    zinit(4, 0x220, 7);
    int s = smpnew();
    app.WindowSample[0] = int16_t(s);
    return s;
}

void BM_DigipumpSecondAt25k(benchmark::State& state) {
    static int s = setup();
    (void)s;
    double worst = 0, pumping = 0;
    for (auto _ : state) {
        app.Samplerate = 25000;
        switches.digwait = 0;
        recordstart(0);
        timepumpsecond(digipump, pumping, worst);
        soundstop(0);
    }
    state.counters["core_share"] = pumping / double(state.iterations());
    state.counters["worst_call_us"] = worst * 1e6;
    state.counters["x_memcpy"] = pumping / double(state.iterations()) / plainbytes(Plain::Memcpy, kInputBytes);
}
BENCHMARK(BM_DigipumpSecondAt25k)->Unit(benchmark::kMillisecond);

void BM_Zbands(benchmark::State& state) {
    std::vector<uint8_t> ring(kDmaBufferBytes);
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = uint8_t(std::rand());
    int32_t p = 0;
    for (auto _ : state) {
        zbands(ring.data(), p);
        benchmark::DoNotOptimize(zstate.zpeaks);
        p = (p + 997) & kRingMask;
    }
    besideplain(state, "x_read", plainbytes(Plain::Read, kDmaBufferBytes));
}
BENCHMARK(BM_Zbands);

}  // namespace
