#include "model/pump.h"
#include "gfx/state.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "gfx/keyboard.h"
#include "gfx/video.h"
#include "host/headless/headless_host.h"
#include "model/app.h"
#include "model/config.h"
#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

namespace {

class PumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc::set_host(&host);
        pc::boot();
        resetgfx();
        for (auto& k : gfx.keyboard.KeyDown) k = 0;
        keystart();
        app.ClickCounter = 0;
    }
    void TearDown() override {
        keystop();
        config.MouseValue = 0;
        pc::set_host(nullptr);
    }
    // Pumps until the process clock has moved on n times.
    void ticks(int n) {
        long last = pc::clock();
        while (n > 0) {
            host.advance(1000);
            pump();
            if (pc::clock() != last) last = pc::clock(), --n;
        }
    }
    host::HeadlessHost host;
};

TEST_F(PumpTest, ClickCounterCountsTicksAndStopsAtItsTop) {
    pump();  // the first pump notes the clock
    app.ClickCounter = 0;
    ticks(3);
    EXPECT_EQ(app.ClickCounter, 3);
    for (int i = 0; i < 20; ++i) pump();  // no tick, no count
    EXPECT_EQ(app.ClickCounter, 3);
    app.ClickCounter = INT16_MAX - 1;
    ticks(3);
    EXPECT_EQ(app.ClickCounter, INT16_MAX);
}

TEST_F(PumpTest, KeyboardMouseMovesOnlyWithoutAMouse) {
    gfx.video.pointerx = 100, gfx.video.pointery = 100;
    pc::keyboard_input(0x52, 0x5200);  // Insert held: the left button
    config.MouseValue = 1;
    ticks(2);
    EXPECT_EQ(gfx.video.buttons, 0);
    config.MouseValue = 0;
    ticks(1);
    EXPECT_EQ(gfx.video.buttons, 1);
    EXPECT_FALSE(pc::bios_keyready());  // the held key never reaches the program
}

}  // namespace
