#include "pc/mouse.h"

#include <gtest/gtest.h>

#include "pc/interrupts.h"
#include "pc/machine.h"
#include "pc_fixture.h"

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
        pc::checkpoint();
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

}  // namespace
