// Undo and redo of Reverse over a whole sample on the swap file, each beside one memcpy of the
// sample's bytes: the ratio is what an undo or a redo costs in plain copies. The sample is 15
// MiB where the store's budget holds its step, else the largest whole-chunk size it holds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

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
constexpr int kCopyRounds = 5;

struct Store {
    BenchStoreRig rig;
    int sample = -1;
    int32_t bytes = 0;
    double copyseconds = 0;  // one memcpy of bytes, the best of a few

    Store() {
        const int64_t fits = int64_t(vmfreespace()) / kBudgetParts / kChunkBytes * kChunkBytes - kChunkBytes;
        bytes = int32_t(std::min(kWantedBytes, fits));
        sample = wavesample(bytes);
        SampleTable[sample].Size = bytes;
        SampleTable[sample].AreaStart = -1;
        smpview(sample);
        WindowSample[0] = WindowSample[1] = int16_t(sample);
        ActiveWindow = 0;
        editcommand(kReverse);
        copyseconds = memcpyseconds();
    }

    double memcpyseconds() const {
        const size_t n = size_t(bytes);
        std::vector<uint8_t> from(n, 1), to(n);
        double best = 1e9;
        for (int i = 0; i < kCopyRounds; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            std::memcpy(to.data(), from.data(), from.size());
            benchmark::DoNotOptimize(to.data());
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        return best;
    }
};

Store& store() {
    static Store s;
    return s;
}

void BM_UndoRedo(benchmark::State& state) {
    Store& s = store();
    double applied = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (historystep(kUndo) != 1 || historystep(kRedo) != 1) state.SkipWithError("no step to apply");
        applied += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double each = applied / double(2 * state.iterations());
    state.counters["MiB"] = double(s.bytes) / double(1 << 20);
    state.counters["memcpy_ms"] = s.copyseconds * 1e3;
    state.counters["apply_ms"] = each * 1e3;
    state.counters["x_memcpy"] = each / s.copyseconds;
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * s.bytes);
}

void BM_Memcpy(benchmark::State& state) {
    const size_t n = size_t(store().bytes);
    std::vector<uint8_t> from(n, 1), to(n);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), n);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

}  // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMillisecond);
