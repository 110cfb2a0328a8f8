// What the undo history keeps: a budget of a quarter of the free store, from which the oldest
// step goes first; a change larger than the budget, which runs but can not be undone; and the
// steps of a removed sample, which go with it while the others follow their samples down.
#include <gtest/gtest.h>

#include <regex>

#include "e2e/undo_flow.h"

namespace {

using namespace flow;
using namespace undoflow;

const std::string kAmigaPc = click(25, 64) + "wait 200\n";
const std::string kAway = "mouse 600 780 0\nwait 100\n";

// The store's free bytes as the Memory panel shows them at start, before any sample is loaded.
long freestore() {
    TempDir dir;
    auto r = run_script(dir, "wait 100\nshot memory.png\n");
    EXPECT_EQ(r.exit_code, 0) << r.output;
    std::smatch m;
    const std::string line = image_text(shot(dir, "memory.png"), 52, 47, 25);
    if (!std::regex_search(line, m, std::regex("Total: *([0-9]+)K"))) return 0;
    return std::stol(m[1]) * 1024;
}

struct Saved {
    std::string file;
    std::string status;
};

// Loads a sample of n bytes, runs the steps and saves it.
Saved run(size_t n, const std::string& steps) {
    TempDir dir;
    dir.write("big.smp", noise(n));
    auto r = run_script(dir, steps + kAway + "shot after.png\n" + saveover(1), {"big.smp"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    const testsupport::Image after = shot(dir, "after.png");
    return Saved{savedfile(dir.file("big.smp")), image_text(after, 46, 58, 31)};
}

TEST(UndoBudgetFlow, TheOldestStepGoesWhenTheBudgetIsFull) {
    // Whole-sample steps of a little under a tenth of the free store: two fit in a quarter of
    // what stays free beside the sample, three do not.
    const size_t n = size_t(freestore() / 11);
    ASSERT_GT(n, size_t(2 * 16384)) << "the Memory panel shows the free store";
    const Saved first = run(n, kHalfVolume);
    ASSERT_FALSE(first.file.empty());
    const Saved back = run(n, kHalfVolume + kReverse + kAmigaPc + kUndo + kUndo);
    EXPECT_TRUE(back.file == first.file);
    const Saved beyond = run(n, kHalfVolume + kReverse + kAmigaPc + kUndo + kUndo + kUndo);
    EXPECT_TRUE(beyond.file == first.file) << "the first step was dropped";
    EXPECT_EQ(beyond.status.substr(0, 16), "Nothing to undo.") << beyond.status;
}

TEST(UndoBudgetFlow, AChangeLargerThanTheBudgetRunsButCanNotBeUndone) {
    const size_t n = size_t(freestore() / 4);
    ASSERT_GT(n, size_t(2 * 16384));
    // A small step first: the large change replaces the bytes it would give back, so it goes too.
    // Columns apart however many bytes a column shows; UNMARK then leaves the whole sample.
    const std::string zero = area(long(n / 8), long(n / 4)) + key('Z') + yes() + key('n');
    TempDir dir;
    dir.write("big.smp", noise(n));
    auto r = run_script(dir, zero + kHalfVolume + "shot told.png\n" + key(13) + "wait 100\n" + kUndo + kAway +
                                 "shot after.png\n" + saveover(1),
                        {"big.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(image_shows(shot(dir, "told.png"), "This change is too large to keep:"));
    EXPECT_EQ(image_text(shot(dir, "after.png"), 46, 58, 16), "Nothing to undo.");
    EXPECT_TRUE(savedfile(dir.file("big.smp")) == run(n, zero + kHalfVolume + key(13)).file) << "the change ran";
}

// Loaded in this order, A.SMP shows in the lower window and B.SMP in the upper.
const std::string kOnA = key(']'), kOnB = key('[');
// The memory box row and its REMOVE button.
std::string removal(int sample) { return memoryrow(sample) + click(77, 85) + yes(); }

struct TwoSamples {
    std::string a, b;  // A.SMP and B.SMP as saved
    std::string status;
};

TwoSamples runtwo(const std::string& steps) {
    TempDir dir;
    dir.write("a.smp", noise(40000));
    dir.write("b.smp", noise(50000).substr(7000));
    auto r = run_script(dir, steps + kAway + "shot after.png\n" + saveover(1) + saveover(2), {"a.smp", "b.smp"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    return TwoSamples{savedfile(dir.file("a.smp")), savedfile(dir.file("b.smp")), image_text(shot(dir, "after.png"), 46, 58, 31)};
}

TEST(UndoBudgetFlow, ARemovedSampleTakesItsStepsAndTheOthersFollowTheirSamplesDown) {
    // A is removed after a change to B: B moves to slot 1 and its step with it.
    const std::string kept = runtwo(removal(1)).b;
    const TwoSamples followed = runtwo(kOnB + kReverse + removal(1) + kUndo);
    EXPECT_EQ(followed.status.substr(0, 21), "Undo: Reverse (b.smp)") << followed.status;
    ASSERT_FALSE(kept.empty());
    EXPECT_TRUE(followed.b == kept) << "B, saved from slot 1, is as it was";

    // B is removed after changes to A and B: only A's step is left.
    const std::string original = runtwo("").a;
    ASSERT_FALSE(original.empty());
    const TwoSamples dropped = runtwo(kOnA + kReverse + kOnB + kReverse + removal(2) + kUndo + kUndo);
    EXPECT_TRUE(dropped.a == original);
    EXPECT_EQ(dropped.status.substr(0, 16), "Nothing to undo.") << dropped.status;
}

}  // namespace
