// Marking an area with the mouse in the lower window, CUT, a new cursor place, PASTE and
// SAVE: the file and the info line follow a model of the edits.
#include <gtest/gtest.h>

#include "e2e/flow.h"

namespace {

using namespace flow;
TEST(EditFlow, DraggedAreaIsCutAndPastedAtTheRightClickedCursor) {
    TempDir dir;
    const std::string sample = ramp(1000);
    dir.write("ramp.smp", sample);
    // Drag from byte 100 to byte 300; the info line's second layout shows the area.
    const std::string script = pointer(100, 1) + pointer(200, 1) + pointer(300, 1) + pointer(300, 0) + click(40, 41) +
                               "mouse 600 780 0\nwait 100\nshot marked.png\n" + key('c') + "wait 200\nshot cut.png\n" +
                               pointer(500, 2) + pointer(500, 0) + "wait 100\nshot moved.png\n" + key('p') +
                               "wait 200\nshot pasted.png\n" + saveover(1);
    auto r = run_script(dir, script, {"ramp.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;

    std::string line = infoline(shot(dir, "marked.png"), 1);
    EXPECT_EQ(infovalue(line, "AreaStart"), 100) << line;
    EXPECT_EQ(infovalue(line, "AreaEnd"), 300) << line;

    // CUT takes 100..300 inclusive out and leaves the cursor where the area began.
    const std::string clip = sample.substr(100, 201);
    const std::string rest = sample.substr(0, 100) + sample.substr(301);
    line = infoline(shot(dir, "cut.png"), 1);
    EXPECT_EQ(infovalue(line, "Size"), 799) << line;
    EXPECT_EQ(infovalue(line, "Pos"), 100) << line;
    EXPECT_NE(line.find("<no area set>"), std::string::npos) << line;

    EXPECT_EQ(infovalue(infoline(shot(dir, "moved.png"), 1), "Pos"), 500);

    // PASTE puts the clipboard in at the cursor and makes it the area.
    line = infoline(shot(dir, "pasted.png"), 1);
    EXPECT_EQ(infovalue(line, "Size"), 1000) << line;
    EXPECT_EQ(infovalue(line, "AreaStart"), 500) << line;
    EXPECT_EQ(infovalue(line, "AreaEnd"), 700) << line;

    EXPECT_EQ(samplebytes(dir.file("ramp.smp")), rest.substr(0, 500) + clip + rest.substr(500));
}

// At Zoom 68 bytes 10 and 20 share the cursor's first column: the positions typed still
// reach the cursor, so BEG and END mark them and CUT takes exactly 10..20.
TEST(EditFlow, TypedPositionsWithinOneColumnMarkTheirBytes) {
    TempDir dir;
    const std::string sample = ramp(40000);
    dir.write("ramp.smp", sample);
    auto pos = [](const std::string& at) { return key('P') + "type " + at + "\n" + key(kKeyEnter) + "wait 100\n"; };
    auto r = run_script(
        dir, pos("10") + key(',') + pos("20") + key('.') + "wait 100\n" + key('c') + "wait 200\n" + saveover(1),
        {"ramp.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(samplebytes(dir.file("ramp.smp")), sample.substr(0, 10) + sample.substr(21));
}

}  // namespace
