#include "gfx/mouse.h"

#include "fixture.h"
#include "gfx/draw.h"
#include "gfx/state.h"
#include "pc/mouse.h"

namespace {

using testsupport::pixel;

using MouseTest = ScreenTest;

constexpr const char* kShape[12] = {
    "00......", "031.....", "0421....", "04321...", "043321..", "0433321.",
    "04333321", "0433321.", "0423421.", ".011331.", "....1421", ".....11.",
};

// The pointer's pixels at (x, y) over a screen of colour bg, clipped to the screen.
void expect_pointer(int x, int y, int bg) {
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c) {
            if (x + c > 639 || y + r > 799) continue;
            int want = r < 12 && kShape[r][c] != '.' ? kShape[r][c] - '0' : bg;
            EXPECT_EQ(pixel(x + c, y + r), want) << "row " << r << " column " << c;
        }
}

TEST_F(MouseTest, PointerIsDrawnAndErasedExactly) {
    fillbox(0, 0, 639, 799, 12);
    auto before = snapshot();
    mouseput(101, 200);
    expect_pointer(101, 200, 12);
    EXPECT_EQ(count_colour(12), 640 * 800 - 61);  // the opaque pixels of the shape
    pointerhide();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(MouseTest, PointerIsClippedAtTheRightEdgeAndTheBottom) {
    fillbox(0, 0, 639, 799, 12);
    auto before = snapshot();
    mouseput(636, 795);
    expect_pointer(636, 795, 12);
    EXPECT_EQ(pixel(0, 796), 12);  // nothing wraps onto the next line
    EXPECT_EQ(count_colour(12), 640 * 800 - 2 - 3 - 4 - 4 - 4);
    pointerhide();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(MouseTest, HidingDoesNotNest) {
    fillbox(0, 0, 639, 799, 12);
    mouseput(50, 50);
    pointerhide();
    pointerhide();
    EXPECT_EQ(count_colour(12), 640 * 800);
    pointershow();
    expect_pointer(50, 50, 12);
    pointerhide();
    gfx.video.pointerhidden = 3;
    pointerforce();
    expect_pointer(50, 50, 12);
}

TEST_F(MouseTest, HandlerLeavesDisplayMemoryAloneWhileBusy) {
    fillbox(0, 0, 639, 799, 12);
    mouseput(50, 50);
    ++gfx.video.busy;
    mousehandler(300, 300, 2);
    --gfx.video.busy;
    EXPECT_EQ(gfx.video.pointerx, 300);
    EXPECT_EQ(gfx.video.buttons, 2);
    expect_pointer(50, 50, 12);  // still where it was
    EXPECT_EQ(pixel(300, 300), 12);
    mousehandler(300, 300, 0);
    expect_pointer(300, 300, 12);
    EXPECT_EQ(pixel(50, 50), 12);
}

TEST_F(MouseTest, MouselimitPlacesThePointerAndTheView) {
    struct Case {
        int row, y, top;
    };
    for (Case c : {Case{60, 484, 320}, {10, 84, 0}, {99, 796, 320}}) {
        mouselimit(5, int16_t(c.row), 0, 0, 79, 99);
        EXPECT_EQ(gfx.video.pointerx, 44);
        EXPECT_EQ(gfx.video.pointery, c.y);
        EXPECT_EQ(gfx.video.viewtop, c.top) << c.row;
        EXPECT_EQ(pc::frame().view_top, c.top);
    }
}

TEST_F(MouseTest, DriverEventsReachTheHandlerOnTheMainThread) {
    ASSERT_EQ(mouseinit(), 1);
    EXPECT_EQ(gfx.video.mousepresent, 1);
    pointerhide();
    pointershow();
    pc::mouse_position(700, 900);  // the driver keeps it within 0..639, 0..799
    pc::mouse_buttons(1);
    EXPECT_FALSE(pc::mouse_events_delivered());
    pc::wait_step();
    EXPECT_TRUE(pc::mouse_events_delivered());
    EXPECT_EQ(gfx.video.pointerx, 639);
    EXPECT_EQ(gfx.video.pointery, 799);
    EXPECT_EQ(gfx.video.buttons, 1);
    EXPECT_EQ(gfx.video.viewtop, 320);  // the view followed the pointer
    EXPECT_EQ(pixel(639, 799), 0);      // the pointer's tip, colour 0 ...
    EXPECT_EQ(pixel(639, 798), 0);
    // Relative motion: 8 mickeys are 8 pixels across and 12 mickeys 8 pixels down.
    pc::mouse_position(100, 100);
    pc::mouse_motion(8, 12);
    pc::wait_step();
    EXPECT_EQ(gfx.video.pointerx, 108);
    EXPECT_EQ(gfx.video.pointery, 108);
    vidreset();
    EXPECT_FALSE(pc::mouse_handler_installed());
}

}  // namespace
