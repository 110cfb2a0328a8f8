// COPY, PASTE at the start and CUT of 2 MiB inside an 8 MiB sample on the swap file (the
// store holding 16 MiB in all), each in bytes moved per second beside one memmove of as many
// bytes (x_memmove).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_baseline.h"
#include "bench/bench_store_rig.h"
#include "core/state.h"
#include "edit/editing.h"
#include "store/samples.h"
#include "store/vm.h"

namespace {

constexpr int32_t kMiB = 1 << 20;
constexpr int32_t kSampleBytes = 8 * kMiB;
constexpr int32_t kAreaStart = 3 * kMiB, kAreaBytes = 2 * kMiB;

struct Store {
    BenchStoreRig rig;
    int sample = -1;

    Store() {
        sample = wavesample(kSampleBytes);
        WindowSample[0] = WindowSample[1] = int16_t(sample);
        ActiveWindow = 0;
        reset();
    }
    // Back to 8 MiB with the area marked (the bytes need not be the first ones for timing).
    void reset() {
        SampleSlot& s = SampleTable[sample];
        int32_t remaining;
        if (!chunkaccess(1, sample + kWrite, kSampleBytes - 1, &remaining)) std::abort();  // after a CUT
        s.Size = kSampleBytes;
        s.Pos = 0;
        s.AreaStart = kAreaStart;
        s.AreaEnd = kAreaStart + kAreaBytes - 1;
        vmtrimcurrent();
    }
};

Store& store() {
    static Store s;
    return s;
}

void run(int16_t id) {
    if (editcommand(id) != 0) std::abort();
}

void moved(benchmark::State& state, int64_t bytes) {
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    besideplain(state, "x_memmove", plainbytes(Plain::Memmove, bytes));
}

void BM_Copy(benchmark::State& state) {
    Store& s = store();
    for (auto _ : state) run(402);
    if (SampleTable[kClipboard].Size != kAreaBytes) state.SkipWithError("the clipboard is not the area");
    s.reset();
    moved(state, kAreaBytes);
}

// Moves the whole sample up by 2 MiB and copies the clipboard into the gap.
void BM_PasteAtStart(benchmark::State& state) {
    Store& s = store();
    run(402);
    for (auto _ : state) {
        run(403);
        state.PauseTiming();
        if (SampleTable[s.sample].Size != kSampleBytes + kAreaBytes) state.SkipWithError("PASTE did not grow");
        s.reset();
        state.ResumeTiming();
    }
    moved(state, kSampleBytes + kAreaBytes);
}

// Copies 2 MiB to the clipboard and moves the 3 MiB after the area down over it.
void BM_Cut(benchmark::State& state) {
    Store& s = store();
    for (auto _ : state) {
        run(401);
        state.PauseTiming();
        if (SampleTable[s.sample].Size != kSampleBytes - kAreaBytes) state.SkipWithError("CUT did not shrink");
        s.reset();
        state.ResumeTiming();
    }
    moved(state, kSampleBytes - kAreaStart);
}

void BM_Memmove(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    std::vector<uint8_t> bytes(n + kAreaBytes, 1);
    for (auto _ : state) {
        std::memmove(bytes.data() + kAreaBytes, bytes.data(), n);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

}  // namespace

BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memmove)->Arg(kAreaBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteAtStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memmove)->Arg(kSampleBytes + kAreaBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memmove)->Arg(kSampleBytes - kAreaStart)->Unit(benchmark::kMillisecond);
