// The drawing code names the pixels it writes, so that a host converts and presents only those.
#include <gtest/gtest.h>

#include "fixture.h"
#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/scope.h"
#include "gfx/text.h"
#include "pc/ports.h"

namespace {

class DisplayChangeTest : public ScreenTest {};

pc::DisplayChanges taken() {
    pc::DisplayChanges changes;
    pc::take_display_changes(changes);
    return changes;
}

// The columns written on any of the lines.
pc::LineSpan columns(const pc::DisplayChanges& c) {
    pc::LineSpan all;
    for (int line = c.lines.first; line <= c.lines.last; ++line) all.add(c.columns[line]);
    return all;
}

TEST_F(DisplayChangeTest, EachDrawingMarksExactlyItsPixels) {
    struct Case {
        const char* name;
        void (*draw)();
        pc::LineSpan lines, columns;
    } const cases[] = {
        {"a box", [] { fillbox(10, 100, 50, 120, 3); }, {100, 120}, {10, 50}},
        {"a line of text", [] { textpos(2, 30), putstr("hello", 0x1F); }, {240, 247}, {16, 55}},
        {"the pointer", [] { mouseput(300, 400), pointershow(); }, {400, 411}, {300, 307}},  // its 12-line shape
        {"a single pixel", [] { hline(5, 5, 799, 2); }, {799, 799}, {5, 5}},
        {"a column", [] { vline(600, 200, 327, 15); }, {200, 327}, {600, 600}},
    };
    for (const Case& c : cases) {
        pointerhide();
        taken();
        c.draw();
        pc::DisplayChanges got = taken();
        EXPECT_EQ(got.lines.first, c.lines.first) << c.name;
        EXPECT_EQ(got.lines.last, c.lines.last) << c.name;
        EXPECT_EQ(columns(got).first, c.columns.first) << c.name;
        EXPECT_EQ(columns(got).last, c.columns.last) << c.name;
        EXPECT_TRUE(taken().lines.empty()) << c.name << ": taking clears";
    }
}

// Two drawings far apart: the lines between them changed nowhere.
TEST_F(DisplayChangeTest, LinesBetweenTwoDrawingsStayUnchanged) {
    pointerhide();
    taken();
    hline(5, 9, 100, 2);
    hline(20, 30, 110, 2);
    pc::DisplayChanges got = taken();
    EXPECT_EQ(got.lines.first, 100);
    EXPECT_EQ(got.lines.last, 110);
    for (int line = 101; line < 110; ++line) EXPECT_TRUE(got.columns[line].empty()) << line;
    EXPECT_EQ(got.columns[110].first, 20);
}

TEST_F(DisplayChangeTest, PaletteAndViewStartChangeEverything) {
    for (uint16_t port : {uint16_t(0x3C9), uint16_t(0x3D5)}) {
        taken();
        pc::outp(port, 1);
        pc::DisplayChanges got = taken();
        EXPECT_EQ(got.lines.first, 0) << port;
        EXPECT_EQ(got.lines.last, pc::kScreenLines - 1) << port;
        EXPECT_EQ(got.columns[0].last, pc::kScreenWidth - 1) << port;
        EXPECT_EQ(got.columns[pc::kScreenLines - 1].first, 0) << port;
    }
}

}  // namespace
