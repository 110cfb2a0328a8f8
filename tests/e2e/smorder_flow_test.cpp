// SM order strings typed at "SM: Load order string" and played with "SM: Play": the card tap
// holds the samples and pauses in their order.
#include <gtest/gtest.h>

#include "e2e/flow.h"

namespace {

using namespace flow;
std::string pattern(size_t n, int base, int period) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += char(base + int(i) % period);
    return s;
}

const std::string kA = pattern(300, 150, 50), kB = pattern(200, 10, 60);

struct Run {
    testsupport::RunResult result;
    std::string tap;
};

// a.smp is in memory from the command line; b.smp is only on disk.
Run order(TempDir& dir, const std::string& text, const std::string& after) {
    dir.write("a.smp", kA);
    dir.write("b.smp", kB);
    auto r = run_script(
        dir, key('t') + "wait 100\ntype " + text + "\n" + key(kKeyEnter) + "wait 200\nshot loaded.png\n" + after,
        {"--card-tap", "tap.raw", "a.smp"});
    return {r, readfile(dir.file("tap.raw"))};
}

// The tap from its first sound on.
std::string sound(const std::string& tap) {
    size_t first = tap.find_first_not_of(char(0x80));
    return first == std::string::npos ? std::string() : tap.substr(first);
}

TEST(SmOrderFlow, PlaysTheSamplesAndThePauseOnceInTheirOrder) {
    TempDir dir;
    auto run = order(dir, "a.smp ?100 b.smp", key('y') + "wait 500\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output;
    auto loaded = shot(dir, "loaded.png");
    EXPECT_EQ(image_text(loaded, 45, 68, 8), "a.smp   ");
    EXPECT_EQ(image_text(loaded, 45, 69, 8), "<SPACE> ");
    EXPECT_EQ(image_text(loaded, 45, 70, 8), "b.smp   ");
    EXPECT_EQ(image_text(loaded, 45, 84, 5), "b.smp") << "the sample the string loaded joins the memory box";

    const std::string played = sound(run.tap);
    const std::string want = kA + std::string(100, char(0x80)) + kB;
    ASSERT_GE(played.size(), want.size());
    EXPECT_EQ(played.substr(0, want.size()), want);
    EXPECT_EQ(played.find_first_not_of(char(0x80), want.size()), std::string::npos) << "nothing after the last entry";
}

TEST(SmOrderFlow, ARestartSignRepeatsTheStringUntilStop) {
    TempDir dir;
    auto run = order(dir, "a.smp ?50 *", key('y') + "wait 500\n" + key(kKeyEnter) + "wait 200\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output;
    EXPECT_TRUE(image_shows(shot(dir, "loaded.png"), "<LOOP>"));
    const std::string round = kA + std::string(50, char(0x80));
    const std::string played = sound(run.tap);
    // Half a second at 13,000 Hz holds about 18 rounds.
    ASSERT_GT(played.size(), 10 * round.size());
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(played.substr(i * round.size(), round.size()), round) << "round " << i;
}

TEST(SmOrderFlow, ARestartSignFirstLeavesNoStringToPlay) {
    TempDir dir;
    auto run = order(
        dir, "* a.smp",
        key(kKeyEnter) + "wait 100\n" + key('y') + "wait 100\nshot refused.png\n" + key(kKeyEnter) + "wait 100\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output;
    EXPECT_TRUE(image_shows(shot(dir, "loaded.png"), "SM order string can not start"));
    EXPECT_TRUE(image_shows(shot(dir, "refused.png"), "SM order string not loaded."));
    EXPECT_EQ(sound(run.tap), "");
}

// A pause takes its whole number (?40000 once paused 40000 - 65536 bytes, that is none), and
// a number no pause can hold ends the string with a message instead of playing as nothing.
TEST(SmOrderFlow, APauseIsPlayedWholeOrRefused) {
    TempDir dir;
    auto run = order(dir, "a.smp ?40000 b.smp", key('y') + "wait 4000\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output;
    const std::string want = kA + std::string(40000, char(0x80)) + kB;
    const std::string played = sound(run.tap);
    ASSERT_GE(played.size(), want.size());
    EXPECT_EQ(played.substr(0, want.size()), want);

    TempDir refused;
    run = order(refused, "a.smp ?4294967296 b.smp", key(kKeyEnter) + "wait 100\n" + key('y') + "wait 500\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output;
    auto loaded = shot(refused, "loaded.png");
    EXPECT_TRUE(image_shows(loaded, "Pause length out of range: ?4294967296"));
    const std::string alone = sound(run.tap);
    EXPECT_EQ(alone.substr(0, kA.size()), kA);
    EXPECT_EQ(alone.find_first_not_of(char(0x80), kA.size()), std::string::npos) << "a alone";
}

}  // namespace
