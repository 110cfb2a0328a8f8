// The drawing code names the lines it writes, so that a host converts and presents only those.
#include <gtest/gtest.h>

#include "fixture.h"
#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/scope.h"
#include "gfx/text.h"
#include "pc/ports.h"

namespace {

class DisplayChangeTest : public ScreenTest {};

TEST_F(DisplayChangeTest, EachDrawingMarksExactlyItsLines) {
    struct Case {
        const char* name;
        void (*draw)();
        pc::LineSpan lines;
    } const cases[] = {
        {"a box", [] { fillbox(10, 100, 50, 120, 3); }, {100, 120}},
        {"a line of text", [] { textpos(2, 30), putstr("hello", 0x1F); }, {240, 247}},
        {"the pointer", [] { mouseput(300, 400), pointershow(); }, {400, 411}},  // its 12-line shape
        {"a single pixel", [] { hline(5, 5, 799, 2); }, {799, 799}},
    };
    for (const Case& c : cases) {
        pointerhide();
        pc::take_display_changed();
        c.draw();
        pc::LineSpan got = pc::take_display_changed();
        EXPECT_EQ(got.first, c.lines.first) << c.name;
        EXPECT_EQ(got.last, c.lines.last) << c.name;
        EXPECT_TRUE(pc::take_display_changed().empty()) << c.name << ": reading clears";
    }
}

TEST_F(DisplayChangeTest, PaletteAndViewStartChangeEveryLine) {
    for (uint16_t port : {uint16_t(0x3C9), uint16_t(0x3D5)}) {
        pc::take_display_changed();
        pc::outp(port, 1);
        pc::LineSpan got = pc::take_display_changed();
        EXPECT_EQ(got.first, 0) << port;
        EXPECT_EQ(got.last, pc::kScreenLines - 1) << port;
    }
}

}  // namespace
