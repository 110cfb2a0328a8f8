#include "pc/mouse.h"

#include <gtest/gtest.h>

#include "pc_fixture.h"
#include "pc/interrupts.h"
#include "pc/machine.h"

namespace {

struct Call {
    uint16_t condition, buttons;
    int16_t x, y;
};
std::vector<Call> calls;
void record(uint16_t c, uint16_t b, int16_t x, int16_t y) { calls.push_back({c, b, x, y}); }

class MouseDriverTest : public BootedPcTest {
protected:
    void SetUp() override {
        BootedPcTest::SetUp();
        calls.clear();
        ASSERT_EQ(pc::mouse_reset(), 0xFFFF);
        pc::mouse_xrange(0, 639);
        pc::mouse_yrange(0, 799);
        pc::mouse_setdoublespeed(0x7FFF);
    }
};

TEST_F(MouseDriverTest, EventsFollowTheMaskAndWaitForInterrupts) {
    pc::mouse_seteventhandler(0x02 | 0x04, record);  // left press and release only
    pc::mouse_position(10, 20);
    pc::checkpoint();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(pc::mouse_events_delivered());
    pc::cli();
    pc::mouse_buttons(1);
    pc::checkpoint();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(pc::mouse_events_delivered());
    pc::sti();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].condition, 0x02);
    EXPECT_EQ(calls[0].buttons, 1);
    EXPECT_EQ(calls[0].x, 10);
    EXPECT_EQ(calls[0].y, 20);
}

TEST_F(MouseDriverTest, ConditionsOfButtons) {
    pc::mouse_seteventhandler(0x1F, record);
    struct Case {
        uint16_t buttons, condition;
    };
    for (Case c : {Case{1, 0x02}, {3, 0x08}, {2, 0x04}, {0, 0x10}}) {
        calls.clear();
        pc::mouse_buttons(c.buttons);
        pc::wait_step();  // the program read the last change and went idle
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].condition, c.condition);
    }
}

TEST_F(MouseDriverTest, RangesClampAndRatiosScaleMickeys) {
    pc::mouse_xrange(100, 50);  // either order
    pc::mouse_yrange(200, 300);
    pc::mouse_position(0, 999);
    pc::mouse_seteventhandler(0x01, record);
    pc::mouse_motion(-5, 5);
    pc::checkpoint();
    EXPECT_TRUE(calls.empty());  // already at the corner: no motion
    pc::mouse_setpos(60, 250);
    pc::mouse_setratio(8, 12);
    pc::mouse_motion(4, 6);
    pc::mouse_motion(4, 6);
    pc::checkpoint();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().x, 68);
    EXPECT_EQ(calls.back().y, 258);
}

// A press and a release the host saw together (a tap, xdotool click) are two calls, the
// second only after the program has been idle once, so that its loop sees the button down.
TEST_F(MouseDriverTest, InstantPressAndReleaseStayTwoChangesOneIdleApart) {
    pc::mouse_seteventhandler(0x1F, record);
    struct Case {
        uint16_t down;
        uint16_t pressed, released;
        int16_t x;
    } const cases[] = {{1, 0x02, 0x04, 30}, {2, 0x08, 0x10, 31}};
    for (const Case& c : cases) {
        calls.clear();
        pc::mouse_position(c.x, 40);
        pc::mouse_buttons(c.down);
        pc::mouse_buttons(0);
        pc::checkpoint();
        ASSERT_EQ(calls.size(), 2u);  // the motion, then the press
        EXPECT_EQ(calls[1].condition, c.pressed);
        EXPECT_EQ(calls[1].buttons, c.down);
        EXPECT_FALSE(pc::mouse_events_delivered());
        pc::checkpoint();
        EXPECT_EQ(calls.size(), 2u);  // the release waits while the program is busy
        pc::wait_step();
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[2].condition, c.released);
        EXPECT_EQ(calls[2].buttons, 0);
        EXPECT_TRUE(pc::mouse_events_delivered());
        pc::wait_step();
    }
}

// Motion never waits behind a delivered click, so the pointer follows a busy program.
TEST_F(MouseDriverTest, MotionAfterAClickIsNotHeld) {
    pc::mouse_seteventhandler(0x1F, record);
    pc::mouse_buttons(1);
    pc::checkpoint();
    pc::mouse_position(5, 6);
    pc::mouse_position(7, 8);
    pc::checkpoint();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].condition, 0x01);
    EXPECT_EQ(calls[1].x, 7);
}

TEST_F(MouseDriverTest, WheelNotchesCountUntilAsked) {
    pc::mouse_seteventhandler(0x1F | pc::kMouseWheel, record);
    pc::mouse_wheel(2);
    pc::mouse_wheel(-5);
    pc::checkpoint();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].condition, pc::kMouseWheel);
    EXPECT_EQ(pc::mouse_wheelmoved(), 2);
    pc::wait_step();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(pc::mouse_wheelmoved(), -5);
    EXPECT_EQ(pc::mouse_wheelmoved(), 0);
    pc::mouse_seteventhandler(0x1F, record);  // a program that did not ask hears no wheel
    pc::mouse_wheel(1);
    EXPECT_TRUE(pc::mouse_events_delivered());
}

}  // namespace
