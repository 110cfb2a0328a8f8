#include <gtest/gtest.h>

#include "driver/driver.h"
#include "pc/ports.h"
#include "support/sound_rig.h"

namespace {

using testsupport::SoundRig;

void set_count(uint16_t count) {
    pc::outp(0x0C, 0);
    pc::outp(0x03, uint8_t(count));
    pc::outp(0x03, uint8_t(count >> 8));
}

TEST(DmaPosition, PositionIsTheCountFromTheTop) {
    struct Case {
        uint16_t count, position;
    } cases[] = {{0x3FFF, 0}, {0, 16383}, {0x3FFE, 1}, {0x2000, 0x1FFF}};
    SoundRig rig(pc::CardKind::Covox);
    ASSERT_EQ(zinit(4, 0x220, 7), CardStart::Ready);
    zsoundon(Direction::Playback);
    for (const Case& c : cases) {
        set_count(c.count);
        zstate.zwritepos = 100;
        zupdate();
        EXPECT_EQ(zstate.zdmapos, c.position) << c.count;
        EXPECT_EQ(zstate.zfree, uint16_t((c.position - 100) & 0x3FFF)) << c.count;
    }
}

TEST(DmaPosition, ZdebugKeepsTheLastLargeFree) {
    SoundRig rig(pc::CardKind::Covox);
    ASSERT_EQ(zinit(4, 0x220, 7), CardStart::Ready);
    zsoundon(Direction::Playback);
    zstate.zwritepos = 0;
    set_count(0x3FFF - 2000);
    zupdate();
    EXPECT_EQ(zstate.zdebug, 2000);
    set_count(0x3FFF - 500);
    zupdate();
    EXPECT_EQ(zstate.zfree, 500);
    EXPECT_EQ(zstate.zdebug, 2000);
}

TEST(DmaPosition, UpdateLeavesPositionsWithoutBufferOrWhileStopped) {
    SoundRig rig(pc::CardKind::Covox);
    ASSERT_EQ(zinit(4, 0x220, 7), CardStart::Ready);
    zstate.zdmapos = 77;
    zstate.zfree = 88;
    zupdate();  // stopped
    EXPECT_EQ(zstate.zdmapos, 77);
    zsoundon(Direction::Playback);
    uint8_t* ring = zstate.zbuffer;
    zstate.zbuffer = nullptr;
    zupdate();  // no buffer
    EXPECT_EQ(zstate.zdmapos, 77);
    EXPECT_EQ(zstate.zfree, 88);
    zstate.zbuffer = ring;
}

TEST(DmaPosition, PlayingMovesThePositionAroundTheRing) {
    SoundRig rig(pc::CardKind::Covox);
    ASSERT_EQ(zinit(4, 0x220, 7), CardStart::Ready);
    zstate.zrate = 10000;  // divisor 710: exactly 10,000 bytes a second
    zsoundon(Direction::Playback);
    rig.run_ms(1000);
    zupdate();
    EXPECT_EQ(rig.sink.tap.size(), 10000u);
    EXPECT_EQ(zstate.zdmapos, 10000);
    rig.run_ms(1000);
    zupdate();
    EXPECT_EQ(zstate.zdmapos, 20000 - 16384);
}

}  // namespace
