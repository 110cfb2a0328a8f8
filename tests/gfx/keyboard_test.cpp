#include "gfx/keyboard.h"

#include "fixture.h"
#include "gfx/state.h"
#include "pc/clock.h"
#include "pc/interrupts.h"
#include "pc/keyboard.h"

namespace {

class KeyboardTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (auto& k : gfx.keyboard.KeyDown) k = 0;
        gfx.keyboard.KeyboardLock = 0;
        gfx.keyboard.KeyMouseStep = 19;
        keystart();
    }
    void TearDown() override {
        keystop();
        ScreenTest::TearDown();
    }
    void press(uint8_t scan, uint16_t bios = 0) {
        pc::keyboard_input(scan, bios);
        pc::checkpoint();
    }
    void release(uint8_t scan) {
        pc::keyboard_input(uint8_t(scan | 0x80), 0);
        pc::checkpoint();
    }
    // Runs the pump's keyboard-mouse step at each timer tick of the virtual clock.
    void ticks(int n) {
        long last = pc::clock();
        while (n > 0) {
            pc::wait_step();
            if (pc::clock() != last) last = pc::clock(), kbdmouse(), --n;
        }
    }
};

TEST_F(KeyboardTest, GetkeyCodes) {
    struct Case {
        uint16_t bios;
        uint16_t code;
    };
    for (Case c : {Case{0x4400, 1068},
                   {0x5D00, 1093},
                   {0x6800, 1104},
                   {0x1C0A, 10},
                   {0x1C0D, 13},
                   {0x1E61, 97},
                   {0x3B00, 1059},
                   {0x5400, 1084},
                   {0x7600, 1118},
                   {0x8400, 1132},
                   {0x0082, 130}}) {
        pc::bios_stuffkey(c.bios);
        EXPECT_EQ(getkey(), c.code) << std::hex << c.bios;
    }
}

TEST_F(KeyboardTest, KeymanagerTracksHeldKeysAndPassesThemOn) {
    press(0x1E, 0x1E61);
    EXPECT_EQ(gfx.keyboard.KeyDown[0x1E], 1);
    release(0x1E);
    EXPECT_EQ(gfx.keyboard.KeyDown[0x1E], 0);
    EXPECT_EQ(getkey(), 'a');  // the BIOS still buffered it
    keystop();
    press(0x30, 0x3062);
    EXPECT_EQ(gfx.keyboard.KeyDown[0x30], 0);  // removed: the BIOS alone takes keys again
    EXPECT_EQ(getkey(), 'b');
    keystart();
}

// Esc held down stops a job and repeats (a make code without a break code between): until it
// is let go those repeats reach no one, other keys do, and so does Esc pressed anew.
TEST_F(KeyboardTest, TheRepeatsOfTheEscThatStoppedAJobAreNoKeys) {
    constexpr uint8_t kEsc = 0x01;
    constexpr uint16_t kEscKey = 0x011B, kAKey = 0x1E61;
    EXPECT_FALSE(escapestop()) << "no key";
    press(0x1E, kAKey);
    EXPECT_FALSE(escapestop()) << "a key other than Esc, read";
    EXPECT_FALSE(pc::bios_keyready());
    press(kEsc, kEscKey);
    press(0x1E, kAKey);
    press(kEsc, kEscKey);  // a repeat before the job looked
    EXPECT_TRUE(escapestop());
    press(kEsc, kEscKey);
    press(0x30, 0x3062);
    press(kEsc, kEscKey);
    EXPECT_EQ(getkey(), 'a');
    EXPECT_EQ(getkey(), 'b');
    EXPECT_FALSE(pc::bios_keyready()) << "the repeats were kept from the BIOS";
    EXPECT_TRUE(pc::keyboard_idle()) << "and taken from the keyboard";
    EXPECT_EQ(gfx.keyboard.KeyDown[kEsc], 1);
    release(kEsc);
    press(kEsc, kEscKey);
    press(kEsc, kEscKey);  // a job stopped it no more: its repeats are keys again
    EXPECT_EQ(getkey(), 27);
    EXPECT_EQ(getkey(), 27);
    release(kEsc);
    press(kEsc, kEscKey);  // let go before the job read it: nothing is kept after
    release(kEsc);
    EXPECT_TRUE(escapestop());
    press(kEsc, kEscKey);
    EXPECT_EQ(getkey(), 27);
}

TEST_F(KeyboardTest, ArrowStepGrowsHalfAPixelATick) {
    ticks(1);  // no key: the step falls back to 10
    gfx.video.pointerx = 100, gfx.video.pointery = 100;
    press(0x4D);
    std::vector<int> xs;
    for (int i = 0; i < 6; ++i) {
        ticks(1);
        xs.push_back(gfx.video.pointerx);
    }
    EXPECT_EQ(xs, (std::vector<int>{101, 102, 104, 106, 109, 112}));
    press(0x2A);  // Shift: 16 a tick
    ticks(2);
    EXPECT_EQ(gfx.video.pointerx, 144);
    EXPECT_EQ(gfx.video.pointery, 100);
}

TEST_F(KeyboardTest, KeyboardMouseStopsShortOfTheEdges) {
    press(0x2A);
    press(0x4D);
    press(0x50);
    ticks(60);
    EXPECT_EQ(gfx.video.pointerx, 632);
    EXPECT_EQ(gfx.video.pointery, 792);
    release(0x4D);
    release(0x50);
    press(0x4B);
    press(0x48);
    ticks(60);
    EXPECT_EQ(gfx.video.pointerx, 0);
    EXPECT_EQ(gfx.video.pointery, 0);
}

TEST_F(KeyboardTest, InsertAndDeleteAreTheButtons) {
    struct Case {
        bool insert, del;
        uint16_t buttons;
    };
    for (Case c : {Case{true, false, 1}, {false, true, 2}, {true, true, 3}, {false, false, 0}}) {
        gfx.keyboard.KeyDown[0x52] = c.insert;
        gfx.keyboard.KeyDown[0x53] = c.del;
        ticks(1);
        EXPECT_EQ(gfx.video.buttons, c.buttons);
        EXPECT_EQ(gfx.keyboard.KeyboardLock, c.buttons ? 1 : 0);
    }
}

TEST_F(KeyboardTest, HeldKeysNeverReachTheProgram) {
    press(0x52, 0x5200);  // Insert, with its BIOS key
    ticks(1);
    EXPECT_EQ(gfx.keyboard.KeyboardLock, 1);
    EXPECT_FALSE(pc::bios_keyready());
    pc::keyboard_input(0x52, 0x5200);  // a repeat just before the release
    release(0x52);
    ticks(1);
    EXPECT_EQ(gfx.keyboard.KeyboardLock, 0);
    EXPECT_FALSE(pc::bios_keyready());  // drained once more before the lock came off
    press(0x1E, 0x1E61);
    ticks(1);
    uint16_t key;
    ASSERT_TRUE(pc::bios_keyready(&key));
    EXPECT_EQ(key, 0x1E61);
}

}  // namespace
