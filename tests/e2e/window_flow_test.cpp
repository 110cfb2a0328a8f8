// The window's hands: the wheel over the boxes and the waveforms, and the close button that
// asks before unsaved work is lost.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "e2e/flow.h"

namespace {

using namespace flow;

std::string diskbox(const testsupport::Image& image, int entry) { return image_text(image, 62, 81 + entry, 12); }
std::string memorybox(const testsupport::Image& image, int entry) { return image_text(image, 45, 81 + entry, 12); }
std::string wheel(int column, int row, int notches) {
    return "mouse " + cell(column, row) + "\nwheel " + std::to_string(notches) + "\n";
}

TEST(WindowFlow, WheelScrollsTheDiskBoxThreeRowsANotch) {
    TempDir dir;
    for (int i = 0; i < 30; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%02d.smp", i);
        dir.write(name, "x");
    }
    const std::string script = "wait 100\nshot top.png\n" + wheel(66, 85, -2) + "shot down.png\n" + wheel(66, 85, 1) +
                               "shot up.png\n" + wheel(40, 85, -5) + "shot elsewhere.png\n";
    auto r = run_script(dir, script);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(diskbox(shot(dir, "top.png"), 0), "f00.smp     ");
    EXPECT_EQ(diskbox(shot(dir, "down.png"), 0), "f06.smp     ") << "towards the user: six rows on";
    EXPECT_EQ(diskbox(shot(dir, "up.png"), 0), "f03.smp     ");
    EXPECT_EQ(diskbox(shot(dir, "elsewhere.png"), 0), "f03.smp     ") << "outside the boxes the wheel scrolls nothing";
}

// Away from the user zooms in around the pointer, towards zooms out no further than the whole.
TEST(WindowFlow, WheelZoomsAWaveformAroundThePointer) {
    TempDir dir;
    dir.write("long.smp", ramp(16 * 592));
    const int column = 24 + 100;  // column 100 of the lower window
    const std::string move = "mouse " + std::to_string(column) + " 250\n";
    const std::string script = "wait 100\nshot all.png\n" + move + "wheel 1\nshot in.png\n" + move +
                               "wheel -3\nshot out.png\n";
    auto r = run_script(dir, script, {"long.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(infovalue(infoline(shot(dir, "all.png"), 1), "1"), 16);
    auto in = shot(dir, "in.png");
    EXPECT_EQ(infovalue(infoline(in, 1), "1"), 8);
    EXPECT_EQ(infovalue(infoline(in, 1), "DispStart"), 100 * 16 - 100 * 8) << "the byte under the pointer stays";
    auto out = shot(dir, "out.png");
    EXPECT_EQ(infovalue(infoline(out, 1), "1"), 16);
    EXPECT_EQ(infovalue(infoline(out, 1), "DispStart"), 0);
}

struct CloseCase {
    const char* name;
    std::string before;  // what the user did before closing
    bool asks;
};

// The close button asks only when a sample is modified, naming it; a save clears the mark.
TEST(WindowFlow, CloseAsksOnlyAboutUnsavedSamples) {
    const std::string rate = key('?') + "type 8000\n" + key(kKeyEnter) + "wait 100\n";
    const CloseCase cases[] = {
        {"untouched", "", false},
        {"rate changed", rate, true},
        {"rate changed, then saved", rate + key('s') + "wait 100\n" + key('y') + "wait 300\n", false},
    };
    for (const CloseCase& c : cases) {
        TempDir dir;
        dir.write("kick.smp", ramp(1000));
        const std::string script = "wait 100\n" + c.before + "shot before.png\nclose\nshot asked.png\n" + key('n') +
                                   "shot stayed.png\nclose\n" + key('y') + "wait 5000\nshot never.png\n";
        auto r = run_script(dir, script, {"kick.smp"});
        ASSERT_EQ(r.exit_code, 0) << c.name << r.output;
        auto before = shot(dir, "before.png");
        ASSERT_GT(before.width, 0) << c.name;
        EXPECT_EQ(memorybox(before, 1), c.asks ? "kick.smp   *" : "kick.smp    ") << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir.file("never.png"))) << c.name << ": the program ended";
        if (!c.asks) {
            EXPECT_FALSE(std::filesystem::exists(dir.file("asked.png"))) << c.name << ": closed at once";
            continue;
        }
        EXPECT_TRUE(image_shows(shot(dir, "asked.png"), "Unsaved: kick.smp. Quit anyway?")) << c.name;
        EXPECT_FALSE(image_shows(shot(dir, "stayed.png"), "Unsaved:")) << c.name << ": No keeps the program";
    }
}

// Esc asks the same question, and without unsaved work the old one.
TEST(WindowFlow, EscNamesUnsavedSamples) {
    TempDir dir;
    dir.write("kick.smp", ramp(1000));
    const std::string script = key(kKeyEsc) + "shot plain.png\n" + key('n') + key('?') + "type 8000\n" +
                               key(kKeyEnter) + "wait 100\n" + key(kKeyEsc) + "shot named.png\n" + key('n');
    auto r = run_script(dir, script, {"kick.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(image_shows(shot(dir, "plain.png"), "Are you sure you want to quit?"));
    EXPECT_TRUE(image_shows(shot(dir, "named.png"), "Unsaved: kick.smp. Quit anyway?"));
}

}  // namespace
