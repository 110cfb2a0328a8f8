#include <gtest/gtest.h>

#include "driver/driver.h"
#include "support/sound_rig.h"

namespace {

using testsupport::PortSpy;
using testsupport::SoundRig;

TEST(CovoxDriver, InitialisesWithoutTouchingTheCard) {
    SoundRig rig(pc::CardKind::Covox);
    PortSpy spy(0x220, 0x10);
    EXPECT_EQ(zinit(4, 0x220, 7), CardStart::Ready);
    EXPECT_TRUE(spy.writes.empty());
    // Not probed: a wrong address or line still initialises.
    EXPECT_EQ(zinit(4, 0x280, 3), CardStart::Ready);
}

TEST(CovoxDriver, DivisorFromTheRate) {
    struct Case {
        uint16_t rate;
        uint16_t divisor;
    } cases[] = {{1000, 7100}, {25000, 284}, {44100, 160}};
    for (const Case& c : cases) {
        SoundRig rig(pc::CardKind::Covox);
        ASSERT_EQ(zinit(4, 0x220, 7), CardStart::Ready);
        zstate.zrate = c.rate;
        PortSpy spy(0x220, 0x10);
        zsoundon(Direction::Playback);
        EXPECT_EQ(spy.at(0x22B), std::vector<uint8_t>{0xB6});
        std::vector<uint8_t> counter{uint8_t(c.divisor), uint8_t(c.divisor >> 8)};
        EXPECT_EQ(spy.at(0x22A), counter) << c.rate;
        EXPECT_EQ(spy.at(0x22E), std::vector<uint8_t>{uint8_t(c.divisor >> 8)});
        // The card runs at the rate asked for, not at the one the divisor rounds it to.
        EXPECT_EQ(pc::card_rate(), c.rate);
    }
}

TEST(CovoxDriver, RecordingSetsDirectionBeforeTheDmaMode) {
    SoundRig rig(pc::CardKind::Covox);
    ASSERT_EQ(zinit(4, 0x220, 7), CardStart::Ready);
    PortSpy card(0x220, 0x10);
    PortSpy dma(0x0B, 1);
    std::vector<int> order;
    zsoundon(Direction::Record);
    EXPECT_EQ(card.at(0x22D), std::vector<uint8_t>{1});
    EXPECT_EQ(dma.at(0x0B), std::vector<uint8_t>{0x55});
    // The direction is the very first thing written, before the handler and the controller.
    ASSERT_FALSE(card.writes.empty());
    EXPECT_EQ(card.writes.front().port, 0x22D);
}

TEST(CovoxDriver, RecordsAndPlaysAtItsRate) {
    SoundRig rig(pc::CardKind::Covox);
    ASSERT_EQ(zinit(4, 0x220, 7), CardStart::Ready);
    zstate.zrate = 25000;  // 7,100,000 / 284 = 25,000 exactly
    zsoundon(Direction::Record);
    rig.run_ms(100);
    zsoundoff();
    EXPECT_EQ(rig.sink.tap.size(), 2500u);
    EXPECT_EQ(zstate.zbuffer[0], 0);
    EXPECT_EQ(zstate.zbuffer[2499], uint8_t(2499));
    // Stopped: nothing more moves.
    rig.run_ms(100);
    EXPECT_EQ(rig.sink.tap.size(), 2500u);
}

TEST(CovoxDriver, HandlerAcknowledgesAtEachLap) {
    SoundRig rig(pc::CardKind::Covox);
    ASSERT_EQ(zinit(4, 0x220, 7), CardStart::Ready);
    zstate.zrate = 25000;
    PortSpy spy(0x220, 0x10);
    zsoundon(Direction::Playback);
    rig.run_ms(1000);  // 25,000 bytes: one lap of the ring
    EXPECT_EQ(spy.at(0x22C).size(), 1u);
}

}  // namespace
