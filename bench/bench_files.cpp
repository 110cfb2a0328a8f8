// Loading and saving a 16 MiB sample as a plain file and as a packed one, beside a plain copy
// of the same file in chunk-sized pieces (x_cp).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_baseline.h"
#include "bench/bench_store_rig.h"
#include "core/state.h"
#include "files/samplefiles.h"
#include "store/samples.h"
#include "store/vm.h"

namespace {

constexpr int32_t kSampleBytes = kChunks * kChunkBytes;  // every chunk the store has

struct Files {
    BenchStoreRig rig;

    Files() {
        std::vector<uint8_t> bytes(kSampleBytes);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(128 + (i % 64 < 32 ? i % 32 : 32 - i % 32));
        writefile(path("plain.smp"), bytes.data(), bytes.size());
        // A packed file of the same length in samples: header, then codes.
        std::vector<uint8_t> packed(80 + kSampleBytes / 2, 0x19);
        std::fill(packed.begin(), packed.begin() + 80, 0);
        packed[0] = 1, packed[14] = 5, packed[29] = 2;
        packed[76] = 'S', packed[77] = 'C', packed[78] = 'R', packed[79] = 'S';
        writefile(path("packed.smp"), packed.data(), packed.size());
    }
    std::string path(const std::string& name) const { return rig.dir + "/" + name; }
    static void writefile(const std::string& p, const uint8_t* b, size_t n) {
        int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::write(fd, b, n) != ssize_t(n)) std::abort();
        ::close(fd);
    }
};

Files& files() {
    static Files f;
    return f;
}

// Gives the loaded sample's chunks back, so the next load finds the store empty.
void unload(int s) {
    for (int16_t c = SampleTable[s].FChunk; c >= 0;) {
        int16_t next = ChunkTable[c].Next;
        chunkfree(c);
        c = next;
    }
    SampleTable[s].Zoom = 0;
}

// The file copied as cp does it, in chunk-sized reads and writes.
void plaincopy(const Files& f) {
    std::vector<uint8_t> buffer(kChunkBytes);
    int in = ::open(f.path("plain.smp").c_str(), O_RDONLY);
    int out = ::open(f.path("copy.smp").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ssize_t n;
    while ((n = ::read(in, buffer.data(), buffer.size())) > 0)
        if (::write(out, buffer.data(), size_t(n)) != n) std::abort();
    ::close(in);
    ::close(out);
}

void besidecp(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * kSampleBytes);
    const Files& f = files();
    besideplain(state, "x_cp", plainseconds([&] { plaincopy(f); }));
}

void BM_Load(benchmark::State& state, const char* name) {
    Files& f = files();
    std::string p = f.path(name);
    for (auto _ : state) {
        int s = loadsample(p.c_str());
        if (s < 0 || SampleTable[s].Size != kSampleBytes) {
            state.SkipWithError("load failed");
            break;
        }
        state.PauseTiming();
        unload(s);
        state.ResumeTiming();
    }
    besidecp(state);
}

void BM_Save(benchmark::State& state, bool packed) {
    Files& f = files();
    int s = loadsample(f.path("plain.smp").c_str());
    SampleTable[s].FileName = f.path("saved.smp");
    savepacked = packed;
    for (auto _ : state) {
        if (savesample(s) != s) {
            state.SkipWithError("save failed");
            break;
        }
        state.PauseTiming();
        std::filesystem::remove(f.path("saved.smp"));
        state.ResumeTiming();
    }
    savepacked = 0;
    unload(s);
    besidecp(state);
}

void BM_PlainCopy(benchmark::State& state) {
    Files& f = files();
    for (auto _ : state) plaincopy(f);
    state.SetBytesProcessed(int64_t(state.iterations()) * kSampleBytes);
}

BENCHMARK_CAPTURE(BM_Load, plain, "plain.smp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, packed, "packed.smp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, packed, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace
