#include "gfx/video.h"

#include "fixture.h"
#include "gfx/scope.h"
#include "gfx/state.h"

namespace {

using VideoTest = ScreenTest;

uint32_t rgb6(const uint8_t* t) {
    auto to8 = [](int v) { return uint32_t(v << 2 | v >> 4); };
    return to8(t[0]) << 16 | to8(t[1]) << 8 | to8(t[2]);
}

TEST_F(VideoTest, DetectionFindsTheVgaAndARequestIsTakenAsIs) {
    struct Case {
        int requested, mode, visible, greatest;
    };
    for (Case c : {Case{0, 2, 480, 320}, {2, 2, 480, 320}, {1, 1, 350, 450}}) {
        EXPECT_EQ(vidinit(int16_t(c.requested)), c.mode);
        EXPECT_EQ(gfx.video.visiblelines, c.visible);
        EXPECT_EQ(gfx.video.greatesttop, c.greatest);
        EXPECT_EQ(pc::frame().visible_lines, c.visible);
        EXPECT_TRUE(pc::frame().graphics);
        EXPECT_EQ(gfx.video.linetable[799], 80 * 799);
    }
    EXPECT_EQ(vidinit(3), 0);
}

TEST_F(VideoTest, VgaPalettesGoToTheDac) {
    for (int p = 0; p < kPaletteCount; ++p) {
        setpalette(int16_t(p));
        pc::Frame f = pc::frame();
        EXPECT_TRUE(f.enabled);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(f.rgb[i], rgb6(kPalettes[p] + 3 * i)) << "palette " << p << " colour " << i;
    }
    setpalette(0);
    EXPECT_EQ(pc::frame().rgb[7], 0xFFB600u);  // 63,45,0
}

TEST_F(VideoTest, EgaPalettesGoToThePaletteRegisters) {
    vidinit(1);
    for (int p = 0; p < kPaletteCount; ++p) {
        setpalette(int16_t(p));
        pc::Frame f = pc::frame();
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(f.rgb[i], rgb6(kPalettes[p] + 48 + 3 * i)) << "palette " << p << " colour " << i;
    }
    setpalette(0);
    EXPECT_EQ(pc::frame().rgb[6], 0xFFAA00u);  // 63,42,0: the byte 0x26
    setpalette(3);
    EXPECT_EQ(pc::frame().rgb[13], 0xAAAAAAu);  // the VGA-only palettes are grey on the EGA
}

TEST_F(VideoTest, ScrollviewClampsAndMovesThePointerIntoTheView) {
    struct Case {
        int start, delta, top;
    };
    for (Case c : {Case{0, 64, 64}, {300, 64, 320}, {320, 64, 320}, {30, -64, 0}, {100, 0, 100}}) {
        setviewtop(int16_t(c.start));
        scrollview(int16_t(c.delta));
        EXPECT_EQ(gfx.video.viewtop, c.top);
        EXPECT_EQ(gfx.video.pointery, c.top + 100);
        EXPECT_EQ(pc::frame().view_top, c.top);
    }
    vidinit(1);
    scrollview(1000);
    EXPECT_EQ(gfx.video.viewtop, 450);
}

TEST_F(VideoTest, FollowpointerKeepsThePointerInsideTheView) {
    struct Case {
        int top, y, newtop;
    };
    for (Case c : {Case{100, 20, 4},
                   {100, 116, 100},
                   {100, 117, 100},
                   {100, 10, 0},
                   {0, 447, 0},
                   {0, 448, 0 + 448 - 448},
                   {0, 449, 1},
                   {100, 700, 252},
                   {300, 799, 320}}) {
        setviewtop(int16_t(c.top));
        gfx.video.pointery = int16_t(c.y);
        followpointer();
        EXPECT_EQ(gfx.video.viewtop, c.newtop) << "top " << c.top << " y " << c.y;
    }
}

TEST_F(VideoTest, VidresetReturnsToTextMode) {
    vidreset();
    EXPECT_EQ(pc::bios_getmode(), 3);
    EXPECT_FALSE(pc::frame().graphics);
}

TEST_F(VideoTest, ScopeTraceXorsItsDotsAndRepeatsExactly) {
    uint8_t silence[16384], ring[16384];
    for (int i = 0; i < 16384; ++i) silence[i] = 128, ring[i] = uint8_t(i * 5);
    ring[16383] = 255, ring[0] = 0;
    scopeclear();
    auto blank = snapshot();
    scopetrace(silence, 0);  // the midline's dots are removed and drawn again
    EXPECT_EQ(snapshot(), blank);
    EXPECT_EQ(gfx.trace.tracelow, 32);
    EXPECT_EQ(gfx.trace.tracehigh, 32);
    scopetrace(ring, 16383);                           // wraps to the ring's start
    EXPECT_EQ(testsupport::pixel(416, 360 + 63), 15);  // a larger value lies lower
    EXPECT_EQ(testsupport::pixel(417, 360), 15);
    EXPECT_EQ(gfx.trace.tracelow, 0);
    EXPECT_EQ(gfx.trace.tracehigh, 63);
    auto once = snapshot();
    scopetrace(ring, 16383);
    EXPECT_EQ(snapshot(), once);
    scopetrace(silence, 0);
    EXPECT_EQ(snapshot(), blank);
}

}  // namespace
