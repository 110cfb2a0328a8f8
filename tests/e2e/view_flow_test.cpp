// ZOOM AREA, the scroll buttons, UNZOOM and VIEW ALL, each read back from the info line the
// way the user sees it after the step.
#include <gtest/gtest.h>

#include "e2e/flow.h"

namespace {

using namespace flow;
struct Step {
    std::string name, script;
    long dispstart, dispend, zoom;
};

TEST(ViewFlow, EachViewStepShowsItsRangeAndZoomOnTheInfoLine) {
    TempDir dir;
    std::string sample;
    for (int i = 0; i < 10000; ++i) sample += char(128 + (i % 40 < 20 ? 60 : -60));
    dir.write("tone.smp", sample);
    // Shown whole at Zoom 17; an area dragged from column 100 to 200 is 1700..3400.
    const std::string drag = "mouse 124 250 1\nmouse 224 250 1\nmouse 224 250 0\n";
    const Step steps[] = {
        {"start", "", 0, 10000, 17},
        {"zoom area", drag + key('z'), 1662, 3438, 3},  // the area in the middle, 592 x 3 wide
        {"right a third", key(':'), 2254, 4030, 3},
        {"left a third", key(';'), 1662, 3438, 3},
        {"unzoom", key('u'), 774, 4326, 6},
        {"right to the end", key(':') + key(':') + key(':') + key(':') + key(':'), 6448, 10000, 6},
        {"view all", key('v'), 0, 10000, 17},
    };
    std::string script;
    for (const Step& s : steps) script += s.script + "wait 200\nshot " + std::to_string(&s - steps) + ".png\n";
    auto r = run_script(dir, script, {"tone.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    for (const Step& s : steps) {
        const std::string line = infoline(shot(dir, std::to_string(&s - steps) + ".png"), 1);
        EXPECT_EQ(infovalue(line, "DispStart"), s.dispstart) << s.name << ": " << line;
        EXPECT_EQ(infovalue(line, "DispEnd"), s.dispend) << s.name << ": " << line;
        EXPECT_EQ(infovalue(line, "1"), s.zoom) << s.name << ": " << line;
    }
}

TEST(ViewFlow, TheInfoLineComesBackToItsFirstLayoutAfterTheFifth) {
    TempDir dir;
    dir.write("tone.smp", std::string(1000, char(0x90)));
    std::string cycle;
    for (int i = 0; i < 5; ++i) cycle += click(40, 41);
    auto r = run_script(dir, cycle + "mouse 600 780 0\nwait 200\nshot first.png\n", {"tone.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(image_text(shot(dir, "first.png"), 32, 41, 10), "DispStart:");
}

TEST(ViewFlow, TheTimeRulerFollowsTheZoomedArea) {
    TempDir dir;
    dir.write("tone.smp", std::string(10000, char(0x90)));
    // The info line's fifth layout, clicked four times on, after ZOOM AREA to 1662 at Zoom 3.
    std::string cycle;
    for (int i = 0; i < 4; ++i) cycle += click(40, 41);
    auto r = run_script(dir,
                        "mouse 124 250 1\nmouse 224 250 1\nmouse 224 250 0\n" + key('z') + "wait 200\n" + cycle +
                            "mouse 600 780 0\nwait 200\nshot ruler.png\n",
                        {"tone.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // 13,000 Hz: byte 1662 is at 0.12 s, and each mark 240 bytes further.
    auto ruler = shot(dir, "ruler.png");
    EXPECT_EQ(image_text(ruler, 3, 41, 4), "\\.12");
    EXPECT_EQ(image_text(ruler, 13, 41, 4), "\\.14");
}

}  // namespace
