// Loading and saving samples of 15 MiB to 1 GiB as plain files (and 16 MiB packed), each beside
// the plain operation it is measured against: a read of the file into a warm buffer for a load
// (the load also pays for the sample's fresh memory), a write of the bytes and a sync for a
// save (which syncs), cp and a sync of the copy for a load followed by a save, and SoX making
// an 8-bit WAV of a 16-bit one (and a sync) for a WAV loaded and saved. Each runs a fixed
// number of rounds, both sides timed once in each on the wall clock: median_ms and the plain
// side's median are given with x_, the one over the other. A fixed count, for a first round
// that pays for memory the machine hands out slowly would otherwise be the only one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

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

constexpr int kRounds = 5;

// The seconds of each round's work through the program and of its plain operation.
struct Sides {
    std::vector<double> program, plain;

    // One round: the program's work, timed as the round's own.
    template <typename F>
    void time(benchmark::State& state, F work) {
        program.push_back(seconds(work));
        state.SetIterationTime(program.back());
    }
};

// The medians of both sides, against naming the plain operation.
void report(benchmark::State& state, int64_t bytes, const std::string& against, const Sides& sides) {
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    const double mine = median(sides.program), theirs = median(sides.plain);
    state.counters["median_ms"] = mine * 1e3;
    state.counters[against + "_ms"] = theirs * 1e3;
    state.counters["x_" + against] = mine / theirs;
}

// Loads of the file beside plain reads of it.
void loads(benchmark::State& state, const std::string& file, int64_t bytes) {
    Sides sides;
    for (auto _ : state) {
        int s = -1;
        sides.time(state, [&] { s = load(state, file, bytes); });
        if (s >= 0) smpremove(s);
        sides.plain.push_back(plainread(file));
    }
    report(state, bytes, "read", sides);
}

// Saves of a sample of bytes bytes to a file of that ending beside plain writes of what the
// file gets (its data: a sound file's header is left out).
void saves(benchmark::State& state, int64_t bytes, bool packed, const std::string& ending = "smp") {
    Files& f = files();
    int s = load(state, f.plain(bytes), bytes);
    const std::string saved = f.path("saved." + ending);
    smpsetfile(s, saved);
    switches.saveheader = 0;
    switches.savepacked = packed;
    Sides sides;
    for (auto _ : state) {
        sides.time(state, [&] {
            if (savesample(s) != Saved::Written) state.SkipWithError("save failed");
        });
        std::remove(saved.c_str());
        sides.plain.push_back(plainwrite(f.path("written.smp"), packed ? bytes / 2 : bytes));
    }
    switches.savepacked = 0;
    smpremove(s);
    report(state, bytes, "write", sides);
}

void BM_Load(benchmark::State& state) {
    const int64_t bytes = state.range(0) * kMiB;
    loads(state, files().plain(bytes), bytes);
}

// Loads into memory the store faulted in before: the slots of a sample removed below one that
// stays. What a load costs without its page faults, beside the same plain read.
void BM_LoadIntoFaulted(benchmark::State& state) {
    const int64_t bytes = state.range(0) * kMiB;
    Files& f = files();
    const std::string file = f.plain(bytes), above = f.path("above.smp");
    writewave(above, kMiB);
    const int first = load(state, file, bytes);
    load(state, above, kMiB);
    smpremove(first);  // the later samples move down a slot: the one above is now first
    loads(state, file, bytes);
    smpremove(first);
    std::remove(above.c_str());
}

void BM_Save(benchmark::State& state) { saves(state, state.range(0) * kMiB, false); }

// Saves of 8-bit sound files: a WAV takes the bytes as they are, an AIFF with the top bit
// turned over.
void BM_SaveWav(benchmark::State& state) { saves(state, state.range(0) * kMiB, false, "wav"); }
void BM_SaveAiff(benchmark::State& state) { saves(state, state.range(0) * kMiB, false, "aiff"); }

// What cp does, through the program: the file loaded, then saved under another name. cp goes
// first in each round: whichever runs second finds the memory the first has just freed, which
// the machine (a virtual one above all) gives far faster than memory nobody has touched for a
// while; so the program, which holds the sample besides the copy, still takes more of it.
void BM_LoadSave(benchmark::State& state) {
    const int64_t bytes = state.range(0) * kMiB;
    Files& f = files();
    std::string file = f.plain(bytes);
    switches.saveheader = 0;
    Sides sides;
    std::vector<double> loading, saving;
    for (auto _ : state) {
        sides.plain.push_back(cp(file, f.path("copy.smp")));
        int s = -1;
        sides.time(state, [&] {
            loading.push_back(seconds([&] { s = load(state, file, bytes); }));
            smpsetfile(s, f.path("saved.smp"));
            saving.push_back(seconds([&] {
                if (savesample(s) != Saved::Written) state.SkipWithError("save failed");
            }));
        });
        smpremove(s);  // a command of its own
        std::remove(f.path("saved.smp").c_str());
    }
    report(state, bytes, "cp", sides);
    state.counters["load_ms"] = median(loading) * 1e3;
    state.counters["save_ms"] = median(saving) * 1e3;
}

// What SoX does with a WAV of 16 or 8 bits, through the program: loaded as bytes, saved as an
// 8-bit WAV; and cp of it beside (an 8-bit WAV's load and save moves the same bytes as cp).
void BM_WavLoadSave(benchmark::State& state) {
    const int64_t frames = state.range(0) * kMiB;
    Files& f = files();
    const std::string file = f.path("in.wav"), saved = f.path("saved.wav");
    writewav(file, frames, int(state.range(1)));
    Sides sides;
    std::vector<double> cps;
    for (auto _ : state) {
        cps.push_back(cp(file, f.path("copy.wav")));
        int s = -1;
        sides.time(state, [&] {
            s = load(state, file, frames);
            smpsetfile(s, saved);
            if (savesample(s) != Saved::Written) state.SkipWithError("save failed");
        });
        smpremove(s);
        std::remove(saved.c_str());
        // Without dither, as the program rounds.
        sides.plain.push_back(seconds([&] {
            runcommand({"sox", file.c_str(), "-b", "8", "-D", saved.c_str()});
            syncfile(saved);
        }));
        std::remove(saved.c_str());
    }
    std::remove(file.c_str());
    report(state, frames, "sox", sides);
    state.counters["cp_ms"] = median(cps) * 1e3;
    state.counters["x_cp"] = median(sides.program) / median(cps);
}

// Packed files decode and encode every sample: beside the plain read and write of 16 MiB.
constexpr int64_t kPackedBytes = 16 * kMiB;
void BM_LoadPacked(benchmark::State& state) { loads(state, files().packed(kPackedBytes), kPackedBytes); }
void BM_SavePacked(benchmark::State& state) { saves(state, kPackedBytes, true); }

void rounds(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRounds);
}

BENCHMARK(BM_LoadSave)->Arg(15)->Arg(150)->Arg(1024)->Apply(rounds);
BENCHMARK(BM_WavLoadSave)->ArgNames({"MiB", "bits"})->ArgsProduct({{15, 150}, {16, 8}})->Apply(rounds);
BENCHMARK(BM_Load)->Arg(16)->Arg(256)->Arg(1024)->Apply(rounds);
BENCHMARK(BM_LoadIntoFaulted)->Arg(256)->Arg(1024)->Apply(rounds);
BENCHMARK(BM_Save)->Arg(16)->Arg(256)->Arg(1024)->Apply(rounds);
BENCHMARK(BM_SaveWav)->Arg(16)->Arg(256)->Apply(rounds);
BENCHMARK(BM_SaveAiff)->Arg(16)->Arg(256)->Apply(rounds);
BENCHMARK(BM_LoadPacked)->Apply(rounds);
BENCHMARK(BM_SavePacked)->Apply(rounds);

}  // namespace
