// Each effect over a 16 MiB sample on the swap file (the store's whole capacity less the
// clipboard's chunk and the byte a range without an area reaches past the end), in the bytes
// it walks per second and beside one memcpy of as many bytes (x_memcpy).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "bench/bench_baseline.h"
#include "bench/bench_store_rig.h"
#include "core/state.h"
#include "edit/effects.h"
#include "gui/dialogs.h"
#include "store/samples.h"
#include "store/vm.h"

namespace {

constexpr int32_t kSampleBytes = 1023 * kChunkBytes - 1;  // a chunk short of 16 MiB, as the DOS store let it be

std::deque<int32_t> answers;

struct Store {
    BenchStoreRig rig;
    int sample = -1;

    Store() {
        sample = wavesample(kSampleBytes);
        SampleTable[sample].Size = kSampleBytes;
        SampleTable[sample].AreaStart = -1;
        SampleTable[sample].Header.setRate(11025);
        WindowSample[0] = WindowSample[1] = int16_t(sample);
        ActiveWindow = 0;
    }
};

Store& store() {
    static Store s;
    return s;
}

// The bytes most effects walk: every byte of the range.
constexpr int64_t kWholeRange = kSampleBytes;
// Smooth ends walks the 101 bytes at each end of the range.
constexpr int64_t kSmoothedBytes = 2 * 101;

void BM_Effect(benchmark::State& state, int16_t id, std::vector<int32_t> numbers, int32_t area_end, int64_t bytes) {
    Store& s = store();
    SampleSlot& slot = SampleTable[s.sample];
    for (auto _ : state) {
        slot.AreaStart = area_end < 0 ? -1 : 0;
        slot.AreaEnd = area_end;
        answers.assign(numbers.begin(), numbers.end());
        effectcommand(id);
    }
    if (slot.Size != kSampleBytes) state.SkipWithError("the sample changed its size");
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    besideplain(state, "x_memcpy", plainbytes(Plain::Memcpy, bytes));
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> from(kSampleBytes, 1), to(kSampleBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSampleBytes);
}

}  // namespace

// The prompts take the benchmark's answers (the link wraps the dialog's function).
extern "C" int32_t __wrap__Z12asknumberdefiPKcii(int32_t, const char*, int32_t, int32_t) {
    if (answers.empty()) return kNumberCancel;
    int32_t n = answers.front();
    answers.pop_front();
    return n;
}

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Effect, AmigaPc, 1004, {}, -1, kWholeRange)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Effect, SbDigfix, 1013, {}, -1, kWholeRange)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Effect, BoostHi, 1006, {}, -1, kWholeRange)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Effect, HiPass, 1007, {}, -1, kWholeRange)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Effect, LoPass, 1005, {}, -1, kWholeRange)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Effect, SetVolume, 1002, {100}, -1, kWholeRange)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Effect, SlideVolume, 1003, {100, 100}, -1, kWholeRange)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Effect, SmoothEnds, 1010, {}, -1, kSmoothedBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Effect, MaximizeVol, 1001, {}, -1, kWholeRange)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Effect, MoveCenter, 1019, {0}, -1, kWholeRange)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Effect, AutoCenter, 1014, {}, -1, kWholeRange)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Effect, Resample, 1015, {11025}, -1, kWholeRange)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Effect, Reverse, 1011, {}, -1, kWholeRange)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Effect, Echo, 1012, {1, 50, 4096}, kSampleBytes - 1 - 4096, kWholeRange)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Effect, Reverb, 1025, {4}, -1, kWholeRange)->Unit(benchmark::kMillisecond);
