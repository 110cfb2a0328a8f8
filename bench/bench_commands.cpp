// Every effect and edit as the user waits for it: the command through the dispatcher, with its
// undo step and its progress box, on a sample of 15 MiB, 150 MiB and 1 GiB in a store started
// afresh for each run (so the page faults of the chunks it makes count), and undos. Beside
// each, memcpy of the sample's bytes measured the same way: cold (into memory just mapped, its
// faults counted, taken in large pages at once as the store takes them) and warm (into memory
// already touched); x_cold and x_warm are the command's wall-clock time over theirs, the median
// of its runs over the median of as many memcpys (on a shared machine a mean takes in whatever
// else ran meanwhile, and a best-of takes in none of it: the same measure on both sides).
// cpu_ms and x_warm_cpu are the same on the thread's own clock: where other work keeps the
// machine's cores busy, the wall clock takes in the waits for one, which these leave out. The
// undo of a Reverse (of the whole sample, or of its first 4 KiB) trades the step's chunks for
// the sample's and copies no byte: it truly does less than the memcpy. The undo of a Halve
// gives bytes back and moves the rest, as much as a memcpy of the sample. A Cut or Paste moves
// the bytes after its area by the area's whole chunks with the chunks, and by the rest in place:
// of the first half (whole chunks) only the half into or out of the clipboard is copied, and
// the undo and redo copy nothing (truly less again); the OffEdges rows (the half but a byte at
// each end) also move the other half by a few bytes, and their undo gives the bytes that share
// a chunk with others back.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "bench/bench_plain_io.h"
#include "bench/bench_store_rig.h"
#include "core/dispatch.h"
#include "core/pump.h"
#include "edit/history.h"
#include "gfx/state.h"
#include "gfx/video.h"
#include "gui/screendialogs.h"
#include "model/app.h"
#include "model/commands.h"
#include "model/dialogs.h"
#include "pc/xms.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"

namespace {

constexpr int kPopulateWrite = 23;  // MADV_POPULATE_WRITE, Linux 5.14 on
constexpr int32_t kRate = 11025;

// The screen's own progress box and messages; the prompts take the benchmark's numbers.
struct Answers final : Dialogs {
    std::deque<int32_t> numbers;
    std::string typed;
    void message(const char* text) override { screendialogs().message(text); }
    int yesno(const char*) override { return 1; }
    const char* text(const char*) override { return typed.c_str(); }
    int32_t number(int32_t, const char*, int32_t, int32_t) override {
        if (numbers.empty()) return kNumberCancel;
        const int32_t n = numbers.front();
        numbers.pop_front();
        return n;
    }
    void status(const char* text) override { screendialogs().status(text); }
    void closestatus() override { screendialogs().closestatus(); }
};

Answers answers;

// One mapping of fresh memory in large pages, as the store's own chunks get it.
struct Fresh {
    uint8_t* bytes = nullptr;
    size_t size = 0;
    explicit Fresh(size_t n) : size(n) {
        void* p = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) std::abort();
        bytes = static_cast<uint8_t*>(p);
        ::madvise(bytes, size, MADV_HUGEPAGE);
    }
    ~Fresh() { ::munmap(bytes, size); }
    Fresh(const Fresh&) = delete;
    Fresh& operator=(const Fresh&) = delete;
    // Faults the pages in at once, the cheapest way to have them (as the store does).
    void fault() { ::madvise(bytes, size, kPopulateWrite); }
};

struct Memcpy {
    double cold = 0, warm = 0, warmcpu = 0;
};

// The seconds the calling thread has run.
double cpuseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// f's wall-clock and own seconds.
struct Timed {
    double wall = 0, cpu = 0;
};
template <typename F>
Timed timed(F f) {
    const double cpu = cpuseconds();
    const double wall = seconds(f);
    return Timed{wall, cpuseconds() - cpu};
}

// The median of runs memcpys of bytes bytes, cold and warm.
Memcpy memcpyseconds(int64_t bytes, int runs) {
    Fresh from{size_t(bytes)};
    std::memset(from.bytes, 1, from.size);
    std::vector<double> cold, warm, warmcpu;
    for (int run = 0; run < runs; ++run) {
        Fresh to{size_t(bytes)};
        cold.push_back(seconds([&] {
            to.fault();
            std::memcpy(to.bytes, from.bytes, to.size);
        }));
        benchmark::DoNotOptimize(to.bytes);
        const Timed t = timed([&] { std::memcpy(to.bytes, from.bytes, to.size); });
        warm.push_back(t.wall);
        warmcpu.push_back(t.cpu);
        benchmark::DoNotOptimize(to.bytes);
    }
    return Memcpy{median(cold), median(warm), median(warmcpu)};
}

const Memcpy& plain(int64_t bytes, int runs) {
    static std::vector<std::pair<int64_t, Memcpy>> known;
    for (const auto& k : known)
        if (k.first == bytes) return k.second;
    known.emplace_back(bytes, memcpyseconds(bytes, runs));
    return known.back().second;
}

// The store, the screen, the clipboard and the pump of a freshly started program (the progress
// box runs the pump between a command's runs, as in the program), and the sample in the
// active window: bytes bytes of a wave around silence, put a MiB at a time.
struct Program {
    BenchStoreRig rig;

    Program() {
        resetgfx();
        vidinit(2);
        setpalette(0);
        set_dialogs(&answers);
        set_pump(corepump);
    }
    ~Program() {
        historyclear();
        set_pump(nullptr);
        set_dialogs(nullptr);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // A fresh store holding the sample, in memory or (memory 0) on the swap file; its number.
    int restart(int64_t bytes, long long memory) {
        pc::xms_set_free_bytes(memory);
        historyclear();
        for (SampleSlot& s : store.SampleTable) s = SampleSlot{};
        store.SampleTable[kNoSample].AreaStart = -1;
        store.SampleTable[kNoSample].Header.setRate(13000);
        vmdone();
        if (vminit(false) != VmStart::Ready || !smpclip()) std::abort();
        const int s = smpnew();
        std::vector<uint8_t> block(kMiB);
        for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(128 + int(i % 61) - 30);
        for (int64_t at = 0; at < bytes; at += kMiB) {
            const int32_t n = int32_t(std::min<int64_t>(kMiB, bytes - at));
            if (vmput(s, int32_t(at), block.data(), n) != n) std::abort();
        }
        SampleSlot& slot = store.SampleTable[s];
        slot.Size = int32_t(bytes);
        slot.AreaStart = slot.AreaEnd = -1;
        slot.Header.setRate(kRate);
        smpview(s);
        app.WindowSample[0] = app.WindowSample[1] = int16_t(s);
        app.ActiveWindow = 0;
        return s;
    }
};

Program& program() {
    static Program p;
    return p;
}

struct Command {
    int16_t id;
    std::vector<int32_t> numbers;
    // OffEdges: the first half but its first and last bytes, so that neither end lies on a
    // chunk's edge and the bytes after it move by less than whole chunks.
    enum Area { Whole, FirstHalf, OffEdges, EchoArea, Head } area = Whole;
    int16_t before = -1;  // a command run first, untimed (the Reverse an undo undoes)
    std::string typed{};  // the answer to a prompt for text (Duplicate's new name)
};

void mark(int s, Command::Area area) {
    SampleSlot& slot = store.SampleTable[s];
    if (area == Command::FirstHalf) slot.AreaStart = 0, slot.AreaEnd = slot.Size / 2 - 1;
    if (area == Command::OffEdges) slot.AreaStart = 1, slot.AreaEnd = slot.Size / 2 - 2;
    if (area == Command::EchoArea) slot.AreaStart = 0, slot.AreaEnd = slot.Size - 1 - 4096;
    if (area == Command::Head) slot.AreaStart = 0, slot.AreaEnd = 4095;
}

void run(int16_t id, const std::vector<int32_t>& numbers, const std::string& typed = "") {
    answers.numbers.assign(numbers.begin(), numbers.end());
    answers.typed = typed;
    if (dispatch(id, kTypeOther) != 1) std::abort();
}

// Sets the command up on a fresh store and runs it; its seconds.
Timed once(Program& p, const Command& c, int64_t bytes, long long memory) {
    const int s = p.restart(bytes, memory);
    SampleSlot& slot = store.SampleTable[s];
    // The area serves the command run first where there is one (the Cut an undo undoes). A
    // Paste or Mix takes the area, copied first, at the area's start; a Paste zero as many
    // bytes of silence there.
    mark(s, c.area);
    const bool clips = c.id == kCmdPaste || c.id == kCmdMix || c.before == kCmdPaste;
    const std::string typed = c.id == kCmdPasteZero ? std::to_string(slot.AreaEnd - slot.AreaStart + 1) : c.typed;
    if (clips) run(kCmdCopy, {});
    if (clips || c.id == kCmdPasteZero) {
        slot.Pos = slot.AreaStart;
        slot.AreaStart = slot.AreaEnd = -1;
    }
    if (c.before >= 0) run(c.before, {});
    return timed([&] { run(c.id, c.numbers, typed); });
}

// Memory as the machine has it, or none: the chunks on the swap file.
constexpr long long kMachineMemory = -1, kNoMemory = 0;

void BM_Command(benchmark::State& state, Command c) {
    const int64_t bytes = state.range(0) << 20;
    const long long memory = state.range(1) ? kMachineMemory : kNoMemory;
    Program& p = program();
    // Untimed first: a virtual machine's host backs the memory the guest touches for the
    // first time at several times the cost of the guest's own page faults, which then count.
    once(p, c, bytes, memory);
    std::vector<double> times, cpu;
    for (auto _ : state) {
        const Timed t = once(p, c, bytes, memory);
        state.SetIterationTime(t.wall);
        times.push_back(t.wall);
        cpu.push_back(t.cpu);
        if (c.id == kCmdUndo && store.SampleTable[app.WindowSample[0]].Size != bytes)
            state.SkipWithError("the undo failed");
    }
    const Memcpy& m = plain(bytes, int(times.size()));
    const double mid = median(times);
    state.counters["median_ms"] = mid * 1e3;
    // How far the runs spread: a fresh page's first touch on a virtual machine swings them.
    state.counters["fastest_ms"] = *std::min_element(times.begin(), times.end()) * 1e3;
    state.counters["slowest_ms"] = *std::max_element(times.begin(), times.end()) * 1e3;
    state.counters["memcpy_cold_ms"] = m.cold * 1e3;
    state.counters["memcpy_warm_ms"] = m.warm * 1e3;
    state.counters["x_cold"] = mid / m.cold;
    state.counters["x_warm"] = mid / m.warm;
    state.counters["cpu_ms"] = median(cpu) * 1e3;
    state.counters["x_warm_cpu"] = median(cpu) / m.warmcpu;
}

// 15 and 150 MiB seven times each, 1 GiB five times (a run of it takes a second or two to set
// up), in memory; 150 MiB on the swap file too. The arguments: MiB, and 1 for memory.
constexpr int kRuns = 7, kLargeRuns = 5;
void small(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->ArgNames({"MiB", "memory"});
    b->Args({15, 1})->Args({150, 1})->Args({150, 0})->Iterations(kRuns);
}
void large(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->ArgNames({"MiB", "memory"});
    b->Args({1024, 1})->Iterations(kLargeRuns);
}
// A MiB less than 1 GiB, as twice 1 GiB is more than a sample holds.
void largest_doubled(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->ArgNames({"MiB", "memory"});
    b->Args({1023, 1})->Iterations(kLargeRuns);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Command, Reverse, Command{kCmdReverse, {}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, Reverse, Command{kCmdReverse, {}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, SetVolume, Command{kCmdSetVolume, {150}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, SetVolume, Command{kCmdSetVolume, {150}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, MaximizeVol, Command{kCmdMaximizeVolume, {}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, MaximizeVol, Command{kCmdMaximizeVolume, {}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, LoPass, Command{kCmdLowPass, {}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, LoPass, Command{kCmdLowPass, {}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, HiPass, Command{kCmdHighPass, {}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, HiPass, Command{kCmdHighPass, {}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, AmigaPc, Command{kCmdAmigaPc, {}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, AmigaPc, Command{kCmdAmigaPc, {}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, Echo, Command{kCmdEcho, {1, 50, 4096}, Command::EchoArea})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, Echo, Command{kCmdEcho, {1, 50, 4096}, Command::EchoArea})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, Resample, Command{kCmdResample, {8000}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, Resample, Command{kCmdResample, {8000}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, Halve, Command{kCmdHalve, {}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, Halve, Command{kCmdHalve, {}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, Double, Command{kCmdDouble, {}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, Double, Command{kCmdDouble, {}})->Apply(largest_doubled);
BENCHMARK_CAPTURE(BM_Command, ResampleUp, Command{kCmdResample, {16000}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, Cut, Command{kCmdCut, {}, Command::FirstHalf})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, Cut, Command{kCmdCut, {}, Command::FirstHalf})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, CutOffEdges, Command{kCmdCut, {}, Command::OffEdges})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, CutOffEdges, Command{kCmdCut, {}, Command::OffEdges})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, Paste, Command{kCmdPaste, {}, Command::FirstHalf})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, Paste, Command{kCmdPaste, {}, Command::FirstHalf})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, PasteOffEdges, Command{kCmdPaste, {}, Command::OffEdges})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, PasteOffEdges, Command{kCmdPaste, {}, Command::OffEdges})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, UndoReverse, Command{kCmdUndo, {}, Command::Whole, kCmdReverse})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, UndoReverse, Command{kCmdUndo, {}, Command::Whole, kCmdReverse})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, UndoReverseHead, Command{kCmdUndo, {}, Command::Head, kCmdReverse})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, UndoReverseHead, Command{kCmdUndo, {}, Command::Head, kCmdReverse})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, UndoCut, Command{kCmdUndo, {}, Command::FirstHalf, kCmdCut})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, UndoCut, Command{kCmdUndo, {}, Command::FirstHalf, kCmdCut})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, UndoCutOffEdges, Command{kCmdUndo, {}, Command::OffEdges, kCmdCut})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, UndoCutOffEdges, Command{kCmdUndo, {}, Command::OffEdges, kCmdCut})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, UndoPaste, Command{kCmdUndo, {}, Command::FirstHalf, kCmdPaste})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, UndoPaste, Command{kCmdUndo, {}, Command::FirstHalf, kCmdPaste})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, UndoPasteOffEdges, Command{kCmdUndo, {}, Command::OffEdges, kCmdPaste})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, UndoPasteOffEdges, Command{kCmdUndo, {}, Command::OffEdges, kCmdPaste})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, UndoHalve, Command{kCmdUndo, {}, Command::Whole, kCmdHalve})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, UndoHalve, Command{kCmdUndo, {}, Command::Whole, kCmdHalve})->Apply(large);

// The growing and resampling effects: Resample up at 1 GiB (to 1.45 GiB), the chords (the
// clipboard raised to the second note, the sample averaged with itself raised to the third,
// then MIX) and BlastEcho (the sample averaged with itself a little faster).
BENCHMARK_CAPTURE(BM_Command, ResampleUp, Command{kCmdResample, {16000}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, MakeMajor, Command{kCmdMakeMajor, {}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, MakeMajor, Command{kCmdMakeMajor, {}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, MakeMinor, Command{kCmdMakeMinor, {}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, MakeMinor, Command{kCmdMakeMinor, {}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, MakeCustom, Command{kCmdMakeCustom, {2, 9}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, MakeCustom, Command{kCmdMakeCustom, {2, 9}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, BlastEcho, Command{kCmdBlastEcho, {}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, BlastEcho, Command{kCmdBlastEcho, {}})->Apply(large);

// The other edits, on the same area as the OffEdges rows (the half but a byte at each end):
// Copy and Duplicate copy it out, Remove area takes it out, Zero silences it; Paste zero puts
// as many bytes of silence at its start, Mix mixes it, copied first, in at its start.
BENCHMARK_CAPTURE(BM_Command, Copy, Command{kCmdCopy, {}, Command::OffEdges})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, Copy, Command{kCmdCopy, {}, Command::OffEdges})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, Duplicate, Command{kCmdDuplicate, {}, Command::OffEdges, -1, "PART"})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, Duplicate, Command{kCmdDuplicate, {}, Command::OffEdges, -1, "PART"})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, RemoveArea, Command{kCmdRemoveArea, {}, Command::OffEdges})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, RemoveArea, Command{kCmdRemoveArea, {}, Command::OffEdges})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, PasteZero, Command{kCmdPasteZero, {}, Command::OffEdges})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, PasteZero, Command{kCmdPasteZero, {}, Command::OffEdges})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, Mix, Command{kCmdMix, {}, Command::OffEdges})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, Mix, Command{kCmdMix, {}, Command::OffEdges})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, Zero, Command{kCmdZero, {}, Command::OffEdges})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, Zero, Command{kCmdZero, {}, Command::OffEdges})->Apply(large);
// The effects of the modulation, centring, slide and DigFix/Boost units, the prompts answered
// with typical values.
BENCHMARK_CAPTURE(BM_Command, Reverb, Command{kCmdReverb, {8}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, Reverb, Command{kCmdReverb, {8}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, Flanging, Command{kCmdFlanging, {8}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, Flanging, Command{kCmdFlanging, {8}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, Robotize, Command{kCmdRobotize, {64}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, Robotize, Command{kCmdRobotize, {64}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, DigFix, Command{kCmdDigFix, {}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, DigFix, Command{kCmdDigFix, {}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, CrossFade, Command{kCmdCrossFade, {}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, CrossFade, Command{kCmdCrossFade, {}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, SlideVolume, Command{kCmdSlideVolume, {50, 150}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, SlideVolume, Command{kCmdSlideVolume, {50, 150}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, SmoothEnds, Command{kCmdSmoothEnds, {}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, SmoothEnds, Command{kCmdSmoothEnds, {}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, BoostHigh, Command{kCmdBoostHigh, {}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, BoostHigh, Command{kCmdBoostHigh, {}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, MoveCenter, Command{kCmdMoveCenter, {10}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, MoveCenter, Command{kCmdMoveCenter, {10}})->Apply(large);
BENCHMARK_CAPTURE(BM_Command, AutoCenter, Command{kCmdAutoCenter, {}})->Apply(small);
BENCHMARK_CAPTURE(BM_Command, AutoCenter, Command{kCmdAutoCenter, {}})->Apply(large);
