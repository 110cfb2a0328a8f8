#pragma once
// The plain operation a benchmark is measured against, timed on the process's CPU clock (the
// clock the benchmarks report) as the best of a few batches long enough for that clock, and
// set beside the benchmark's own figure as a column: how many times the plain operation's
// time one iteration takes (the console prints it with the unit "s" of an inverted rate).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

constexpr int kPlainRuns = 5;
constexpr double kPlainBatchSeconds = 0.005;

inline double cpuseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The best time of one call of plain, in seconds.
template <class Plain>
double plainseconds(Plain plain) {
    int64_t calls = 1;
    for (;;) {
        double t0 = cpuseconds();
        for (int64_t i = 0; i < calls; ++i) plain();
        if (cpuseconds() - t0 >= kPlainBatchSeconds) break;
        calls *= 2;
    }
    double best = 1e30;
    for (int run = 0; run < kPlainRuns; ++run) {
        double t0 = cpuseconds();
        for (int64_t i = 0; i < calls; ++i) plain();
        best = std::min(best, (cpuseconds() - t0) / double(calls));
    }
    return best;
}

// One memcpy or memset of bytes bytes; a plain read adds them up.
enum class Plain { Memcpy, Memset, Read };

inline double plainbytes(Plain kind, int64_t bytes) {
    std::vector<uint8_t> from(size_t(bytes) + 1, 1), to(size_t(bytes) + 1, 0);
    volatile uint64_t sink = 0;
    return plainseconds([&] {
        switch (kind) {
        case Plain::Memcpy: std::memcpy(to.data(), from.data(), size_t(bytes)); break;
        case Plain::Memset: std::memset(to.data(), int(sink), size_t(bytes)); break;
        case Plain::Read: {
            uint64_t sum = 0;
            for (int64_t i = 0; i < bytes; ++i) sum += from[size_t(i)];
            sink = sum;
            break;
        }
        }
        benchmark::ClobberMemory();
    });
}

// The column name (say "x_memcpy") with the benchmark's time per iteration over plain's.
inline void besideplain(benchmark::State& state, const char* name, double plain) {
    using benchmark::Counter;
    state.counters[name] = Counter(plain * double(state.iterations()), Counter::kIsRate | Counter::kInvert);
}
