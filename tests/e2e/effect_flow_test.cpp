// Effects through their buttons and prompts, on a known sample, checked in the saved file.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/flow.h"

namespace {

using namespace flow;
// y = v x percent / 100 around silence, truncated toward zero and kept in a byte.
std::string volume(const std::string& s, int percent) {
    std::string out;
    for (char c : s) out += char(std::clamp((uint8_t(c) - 128) * percent / 100, -128, 127) + 128);
    return out;
}

const std::string kSetVolume = button(kCmdSetVolume), kReverse = button(kCmdReverse);

// The preset 100 cleared with Backspace, then the percentage.
std::string percent(const std::string& typed) {
    return "wait 100\n" + key(kKeyBackspace) + key(kKeyBackspace) + key(kKeyBackspace) + "type " + typed + "\n";
}

TEST(EffectFlow, SetVolumeAsksForThePercentageAndScalesTheWholeSample) {
    TempDir dir;
    const std::string sample = ramp(1000);
    dir.write("ramp.smp", sample);
    auto r = run_script(
        dir, kSetVolume + "wait 100\nshot asked.png\n" + percent("50") + key(kKeyEnter) + "wait 300\n" + saveover(1),
        {"ramp.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(image_shows(shot(dir, "asked.png"), "Relative volume (0..250%):"));
    EXPECT_EQ(samplebytes(dir.file("ramp.smp")), volume(sample, 50));
}

TEST(EffectFlow, AVolumeOutOfRangeIsShownClampedAndNeedsASecondEnter) {
    TempDir dir;
    const std::string sample = ramp(1000);
    dir.write("ramp.smp", sample);
    auto r = run_script(dir,
                        kSetVolume + percent("300") + key(kKeyEnter) + "wait 100\nshot clamped.png\n" + key(kKeyEnter) +
                            "wait 300\n" + saveover(1),
                        {"ramp.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(image_shows(shot(dir, "clamped.png"), "250"));
    EXPECT_EQ(samplebytes(dir.file("ramp.smp")), volume(sample, 250));
}

TEST(EffectFlow, ReverseTurnsTheWholeSampleAroundWithoutLosingAByte) {
    TempDir dir;
    const std::string sample = ramp(1000);
    dir.write("ramp.smp", sample);
    auto r = run_script(dir, kReverse + "wait 300\n" + saveover(1), {"ramp.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(samplebytes(dir.file("ramp.smp")), std::string(sample.rbegin(), sample.rend()));
}

TEST(EffectFlow, VolumeThenReverseOfADraggedAreaChangeOnlyTheArea) {
    TempDir dir;
    const std::string sample = ramp(1000);
    dir.write("ramp.smp", sample);
    auto r = run_script(dir,
                        pointer(100, 1) + pointer(300, 1) + pointer(300, 0) + kSetVolume + percent("50") +
                            key(kKeyEnter) + "wait 300\n" + kReverse + "wait 300\n" + saveover(1),
                        {"ramp.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    std::string area = volume(sample.substr(100, 201), 50);
    std::reverse(area.begin(), area.end());
    EXPECT_EQ(samplebytes(dir.file("ramp.smp")), sample.substr(0, 100) + area + sample.substr(301));
}

// MARK SCRN over a sample shown whole marks up to its last byte, not the one after it.
TEST(EffectFlow, ReverseOfTheMarkedScreenTakesNoBytePastTheEnd) {
    TempDir dir;
    dir.write("five.smp", std::string{10, 20, 30, 40, 50});
    auto r = run_script(dir, key('m') + "wait 100\n" + kReverse + "wait 300\n" + saveover(1), {"five.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(samplebytes(dir.file("five.smp")), (std::string{50, 40, 30, 20, 10}));
}

}  // namespace
