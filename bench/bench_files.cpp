// Loading and saving samples of 15 MiB to 1 GiB as plain files (and 16 MiB packed), each beside
// the plain operation it is measured against: a read of the file for a load, a write of the
// bytes for a save, cp and a sync of the copy for a load followed by a save (which syncs), and
// SoX making an 8-bit WAV of a 16-bit one (and a sync) for a WAV loaded and saved. The x_
// counters are the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_baseline.h"
#include "bench/bench_plain_io.h"
#include "bench/bench_store_rig.h"
#include "files/samplefiles.h"
#include "model/config.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"

namespace {

struct Files {
    BenchStoreRig rig;
    int64_t made = 0;  // the bytes of plain.smp

    Files() {
        if (!smpclip()) std::abort();  // loads then take the slots that can be removed
    }
    std::string path(const std::string& name) const { return rig.dir + "/" + name; }
    // plain.smp of bytes bytes, made once for each size.
    std::string plain(int64_t bytes) {
        if (made != bytes) writewave(path("plain.smp"), bytes);
        made = bytes;
        return path("plain.smp");
    }
    // A packed file of the same length in samples: header, then codes.
    std::string packed(int64_t samples) {
        std::vector<uint8_t> file(size_t(80 + samples / 2), 0x19);
        std::fill(file.begin(), file.begin() + 80, 0);
        file[0] = 1, file[14] = 5, file[29] = 2;
        file[76] = 'S', file[77] = 'C', file[78] = 'R', file[79] = 'S';
        FILE* f = std::fopen(path("packed.smp").c_str(), "wb");
        if (!f || std::fwrite(file.data(), 1, file.size(), f) != file.size()) std::abort();
        std::fclose(f);
        return path("packed.smp");
    }
};

Files& files() {
    static Files f;
    return f;
}

// Loads the file, the sample's number; aborts the run when the load fails.
int load(benchmark::State& state, const std::string& file, int64_t bytes) {
    LoadResult loaded = loadsample(file.c_str());
    if (loaded.outcome != Load::Loaded || store.SampleTable[loaded.sample].Size != bytes)
        state.SkipWithError("load failed");
    return loaded.sample;
}

// plain: the wall-clock seconds of the plain operation over all iterations.
void report(benchmark::State& state, int64_t bytes, const char* against, double plain) {
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    besideplain(state, against, plain / double(std::max<int64_t>(1, state.iterations())));
}

// Loads of the file beside plain reads of it.
void loads(benchmark::State& state, const std::string& file, int64_t bytes) {
    double plain = 0;
    for (auto _ : state) {
        int s = -1;
        state.SetIterationTime(seconds([&] { s = load(state, file, bytes); }));
        if (s >= 0) smpremove(s);
        plain += plainread(file);
    }
    report(state, bytes, "x_read", plain);
}

// Saves of a sample of bytes bytes beside plain writes of what the file gets.
void saves(benchmark::State& state, int64_t bytes, bool packed) {
    Files& f = files();
    int s = load(state, f.plain(bytes), bytes);
    smpsetfile(s, f.path("saved.smp"));
    switches.saveheader = 0;
    switches.savepacked = packed;
    double plain = 0;
    for (auto _ : state) {
        state.SetIterationTime(seconds([&] {
            if (savesample(s) != Saved::Written) state.SkipWithError("save failed");
        }));
        std::remove(f.path("saved.smp").c_str());
        plain += plainwrite(f.path("written.smp"), packed ? bytes / 2 : bytes);
    }
    switches.savepacked = 0;
    smpremove(s);
    report(state, bytes, "x_write", plain);
}

void BM_Load(benchmark::State& state) {
    const int64_t bytes = state.range(0) * kMiB;
    loads(state, files().plain(bytes), bytes);
}

void BM_Save(benchmark::State& state) { saves(state, state.range(0) * kMiB, false); }

// What cp does, through the program: the file loaded, then saved under another name. cp goes
// first in each round: whichever runs second finds the memory the first has just freed, which
// the machine (a virtual one above all) gives far faster than memory nobody has touched for a
// while; so the program, which holds the sample besides the copy, still takes more of it.
void BM_LoadSave(benchmark::State& state) {
    const int64_t bytes = state.range(0) * kMiB;
    Files& f = files();
    std::string file = f.plain(bytes);
    switches.saveheader = 0;
    double plain = 0;
    for (auto _ : state) {
        plain += cp(file, f.path("copy.smp"));
        state.SetIterationTime(seconds([&] {
            int s = load(state, file, bytes);
            smpsetfile(s, f.path("saved.smp"));
            if (savesample(s) != Saved::Written) state.SkipWithError("save failed");
            smpremove(s);
        }));
        std::remove(f.path("saved.smp").c_str());
    }
    report(state, bytes, "x_cp", plain);
}

// What SoX does with a 16-bit WAV, through the program: loaded as bytes, saved as an 8-bit WAV.
void BM_WavLoadSave(benchmark::State& state) {
    const int64_t frames = state.range(0) * kMiB;
    Files& f = files();
    const std::string file = f.path("in.wav"), saved = f.path("saved.wav");
    writewav16(file, frames);
    double plain = 0;
    for (auto _ : state) {
        state.SetIterationTime(seconds([&] {
            int s = load(state, file, frames);
            smpsetfile(s, saved);
            if (savesample(s) != Saved::Written) state.SkipWithError("save failed");
            smpremove(s);
        }));
        std::remove(saved.c_str());
        // Without dither, as the program rounds.
        plain += seconds([&] {
            runcommand({"sox", file.c_str(), "-b", "8", "-D", saved.c_str()});
            syncfile(saved);
        });
        std::remove(saved.c_str());
    }
    std::remove(file.c_str());
    report(state, frames, "x_sox", plain);
}

// Packed files decode and encode every sample: beside the plain read and write of 16 MiB.
constexpr int64_t kPackedBytes = 16 * kMiB;
void BM_LoadPacked(benchmark::State& state) { loads(state, files().packed(kPackedBytes), kPackedBytes); }
void BM_SavePacked(benchmark::State& state) { saves(state, kPackedBytes, true); }

BENCHMARK(BM_LoadSave)->Arg(15)->Arg(150)->Arg(1024)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WavLoadSave)->Arg(15)->Arg(150)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(16)->Arg(256)->Arg(1024)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(16)->Arg(256)->Arg(1024)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPacked)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePacked)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
