// Undo and redo of Reverse over a whole sample on the swap file, one of them an iteration,
// beside one memcpy of the sample's bytes. The sample is 15 MiB where the history's budget
// holds its step, else the largest whole-chunk size it holds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "bench/bench_baseline.h"
#include "bench/bench_store_rig.h"
#include "core/state.h"
#include "edit/editing.h"
#include "edit/history.h"
#include "store/samples.h"
#include "store/vm.h"

namespace {

constexpr int64_t kWantedBytes = int64_t(15) << 20;
constexpr int16_t kReverse = 1011;
// A step may take a quarter of what is free beside it: the sample and its step take five.
constexpr int kBudgetParts = 5;

struct Store {
    BenchStoreRig rig;
    int sample = -1;
    int32_t bytes = 0;

    Store() {
        const int64_t fits = int64_t(vmfreespace()) / kBudgetParts / kChunkBytes * kChunkBytes - kChunkBytes;
        bytes = int32_t(std::min(kWantedBytes, fits));
        sample = wavesample(bytes);
        SampleTable[sample].Size = bytes;
        SampleTable[sample].AreaStart = -1;
        smpview(sample);
        WindowSample[0] = WindowSample[1] = int16_t(sample);
        ActiveWindow = 0;
        if (editcommand(kReverse) != 0) std::abort();
    }
};

Store& store() {
    static Store s;
    return s;
}

void BM_UndoRedo(benchmark::State& state) {
    Store& s = store();
    bool undone = false;
    for (auto _ : state) {
        if (historystep(undone ? kRedo : kUndo) != 1) state.SkipWithError("no step to apply");
        undone = !undone;
    }
    state.counters["MiB"] = double(s.bytes) / double(1 << 20);
    state.SetBytesProcessed(int64_t(state.iterations()) * s.bytes);
    besideplain(state, "x_memcpy", plainbytes(Plain::Memcpy, s.bytes));
}

}  // namespace

BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMillisecond);
