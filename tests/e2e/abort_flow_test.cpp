// Esc in the middle of a long effect: the effect stops at its next run, keeps what it did, and
// one Ctrl+Z brings the whole sample back; the Esc is the effect's alone, never the main
// loop's "quit?".
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/flow.h"
#include "e2e/undo_flow.h"

namespace {

using namespace flow;

constexpr size_t kBytes = size_t(16) << 20;  // many more runs than the wait below lets through
constexpr int kEscape = 27;

std::string halved(const std::string& s) {
    std::string out;
    for (char c : s) out += char(std::clamp((uint8_t(c) - 128) * 50 / 100, -128, 127) + 128);
    return out;
}

// Set volume to 50 over the whole sample, Esc a few runs in, the abort message shown and then
// dismissed with Enter; then the rest of the script.
std::string abortedhalving(const std::string& then) {
    const std::string fifty = "wait 100\n" + key(8) + key(8) + key(8) + "type 50\n" + key(13);
    return button(kCmdSetVolume) + fifty + "wait 1\nshot busy.png\n" + key(kEscape) + "wait 100\nshot aborted.png\n" +
           key(13) + "wait 100\nshot after.png\n" + then;
}

class AbortFlow : public ::testing::Test {
protected:
    void SetUp() override { dir.write("noise.smp", sample); }
    void run(const std::string& then) {
        auto r = run_script(dir, abortedhalving(then), {"noise.smp"});
        ASSERT_EQ(r.exit_code, 0) << r.output;
        EXPECT_TRUE(image_shows(shot(dir, "busy.png"), "Processing..."));
        EXPECT_TRUE(image_shows(shot(dir, "aborted.png"), "Operation aborted."));
        EXPECT_TRUE(image_shows(shot(dir, "aborted.png"), "Sample may be partially corrupted"));
        testsupport::Image after = shot(dir, "after.png");
        EXPECT_FALSE(image_shows(after, "Operation aborted."));
        EXPECT_FALSE(image_shows(after, "quit?"));
    }
    TempDir dir;
    const std::string sample = undoflow::noise(kBytes);
};

TEST_F(AbortFlow, EscMidEffectKeepsTheRunsDoneAndLeavesTheRestAsItWas) {
    run(saveover(1));
    const std::string saved = samplebytes(dir.file("noise.smp"));
    ASSERT_EQ(saved.size(), sample.size());
    const std::string model = halved(sample);
    size_t done = size_t(std::mismatch(saved.begin(), saved.end(), model.begin()).first - saved.begin());
    EXPECT_GT(done, size_t(0));
    EXPECT_LT(done, kBytes);
    EXPECT_TRUE(saved.compare(done, std::string::npos, sample, done, std::string::npos) == 0)
        << "bytes past the first " << done << " changed";
}

TEST_F(AbortFlow, OneUndoAfterTheAbortBringsTheWholeSampleBack) {
    run(undoflow::kUndo + "wait 300\n" + saveover(1));
    EXPECT_TRUE(samplebytes(dir.file("noise.smp")) == sample);
}

// Esc held down stops the effect; its repeats neither close the abort message nor reach the main
// loop (which would ask to quit); let go, the message waits for a key as before.
TEST(AbortHeld, ARepeatingEscStopsTheEffectAndNothingMore) {
    TempDir dir;
    dir.write("noise.smp", undoflow::noise(kBytes));
    const std::string fifty = "wait 100\n" + key(8) + key(8) + key(8) + "type 50\n" + key(13);
    const std::string repeat = "press 27\nwait 33\n";
    auto r = run_script(dir,
                        button(kCmdSetVolume) + fifty + "wait 1\npress 27\nwait 500\n" + repeat + "shot once.png\n" +
                            repeat + repeat + "shot thrice.png\nrelease 1\nwait 100\nshot released.png\n" + key(13) +
                            "wait 100\nshot after.png\n",
                        {"noise.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    for (const char* name : {"once.png", "thrice.png", "released.png"}) {
        SCOPED_TRACE(name);
        const testsupport::Image held = shot(dir, name);
        EXPECT_TRUE(image_shows(held, "Operation aborted."));
        EXPECT_FALSE(image_shows(held, "quit?"));
    }
    const testsupport::Image after = shot(dir, "after.png");
    ASSERT_GT(after.width, 0);
    EXPECT_FALSE(image_shows(after, "Operation aborted."));
    EXPECT_FALSE(image_shows(after, "quit?"));
}

// Resample to a rate eight times the sample's makes room for the longer sample before its first
// run; an Esc in that time stops it there, before anything has changed.
TEST(AbortRoom, EscWhileResampleMakesRoomLeavesTheSampleAsItWas) {
    TempDir dir;
    const std::string sample = undoflow::noise(size_t(8) << 20);
    dir.write("noise.smp", sample);
    const std::string rate = "wait 100\n" + key(8) + key(8) + key(8) + "type 88200\n" + key(13);
    auto r = run_script(dir,
                        button(kCmdResample) + rate + key(kEscape) + "wait 100\nshot aborted.png\n" + key(13) +
                            "wait 100\n" + saveover(1),
                        {"/S11025", "noise.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(image_shows(shot(dir, "aborted.png"), "The sample is unchanged."));
    EXPECT_TRUE(samplebytes(dir.file("noise.smp")) == sample);
}

}  // namespace
