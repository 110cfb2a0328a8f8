// Sequential chunkaccess over a 16 MiB sample on the swap file, reading and writing, beside a
// plain memcpy of the same bytes (x_memcpy); and the plain file read and write of them in
// chunk-sized pieces, beside the memcpy too.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_baseline.h"
#include "bench/bench_store_rig.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"

namespace {

constexpr int32_t kSampleBytes = 16 << 20;

// The store started in a temporary home with one sample of 16 MiB, on the swap file.
struct Store {
    BenchStoreRig rig{0};
    int sample = -1;
    std::vector<uint8_t> other = std::vector<uint8_t>(kSampleBytes, 1);

    Store() {
        sample = smpnew();
        int32_t remaining;
        if (!chunkaccess(1, sample, kSampleBytes - 1, &remaining, Access::Write)) std::abort();
        store.SampleTable[sample].Size = kSampleBytes;
    }
};

Store& rig() {
    static Store s;
    return s;
}

void besidememcpy(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * kSampleBytes);
    besideplain(state, "x_memcpy", plainbytes(Plain::Memcpy, kSampleBytes));
}

void BM_ChunkaccessWrite(benchmark::State& state) {
    Store& s = rig();
    for (auto _ : state) {
        int32_t remaining;
        for (int32_t at = 0; at < kSampleBytes; at += remaining) {
            uint8_t* p = chunkaccess(1, s.sample, at, &remaining, Access::Write);
            std::memcpy(p, s.other.data() + at, size_t(remaining));
        }
        benchmark::ClobberMemory();
    }
    besidememcpy(state);
}

void BM_ChunkaccessRead(benchmark::State& state) {
    Store& s = rig();
    for (auto _ : state) {
        int32_t remaining;
        for (int32_t at = 0; at < kSampleBytes; at += remaining) {
            const uint8_t* p = chunkaccess(1, s.sample, at, &remaining);
            std::memcpy(s.other.data() + at, p, size_t(remaining));
        }
        benchmark::ClobberMemory();
    }
    besidememcpy(state);
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> from(kSampleBytes, 1), to(kSampleBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kSampleBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSampleBytes);
}

// The same bytes through a plain file in chunk-sized pieces.
void filetransfer(benchmark::State& state, bool write) {
    Store& s = rig();
    std::string path = s.rig.dir + "/plain.bin";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (::pwrite(fd, s.other.data(), kSampleBytes, 0) != kSampleBytes) state.SkipWithError("write failed");
    for (auto _ : state)
        for (int32_t at = 0; at < kSampleBytes; at += kChunkBytes) {
            ssize_t n = write ? ::pwrite(fd, s.other.data() + at, kChunkBytes, at)
                              : ::pread(fd, s.other.data() + at, kChunkBytes, at);
            if (n != kChunkBytes) state.SkipWithError("transfer failed");
        }
    ::close(fd);
    ::unlink(path.c_str());
    besidememcpy(state);
}

void BM_FileWrite(benchmark::State& state) { filetransfer(state, true); }
void BM_FileRead(benchmark::State& state) { filetransfer(state, false); }

BENCHMARK(BM_ChunkaccessWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChunkaccessRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileRead)->Unit(benchmark::kMillisecond);

}  // namespace
