#include <gtest/gtest.h>

#include <algorithm>

#include "driver/driver.h"
#include "support/sound_rig.h"

namespace {

using testsupport::PortSpy;
using testsupport::SoundRig;

constexpr uint16_t kDspWrite = 0x22C;

// The DSP commands among the bytes written to the command port: each block's length.
std::vector<uint32_t> block_lengths(const std::vector<uint8_t>& dsp) {
    std::vector<uint32_t> lengths;
    for (size_t i = 0; i + 2 < dsp.size(); ++i)
        if (dsp[i] == 0x14 || dsp[i] == 0x24) {
            lengths.push_back((uint32_t(dsp[i + 2]) << 8 | dsp[i + 1]) + 1);
            i += 2;
        } else if (dsp[i] == 0x40) {
            ++i;  // the time constant
        }
    return lengths;
}

TEST(SoundBlasterDriver, InitialisesAtItsJumpers) {
    SoundRig rig(pc::CardKind::SoundBlaster);
    EXPECT_EQ(zinit(3, 0x220, 7), CardStart::Ready);
    EXPECT_EQ(zstate.zintson, 1);
    EXPECT_EQ(zstate.zsndena, 0);
    // The interrupt test ran a 17-byte block at 10,000 Hz, and the card is halted again.
    EXPECT_GE(rig.sink.tap.size(), 17u);
    ASSERT_FALSE(rig.sink.starts.empty());
    EXPECT_EQ(rig.sink.starts[0].first, 10000u);
    EXPECT_EQ(pc::card_rate(), 0u);
}

TEST(SoundBlasterDriver, FirstBlockIsSeventeenBytesThenFullRings) {
    SoundRig rig(pc::CardKind::SoundBlaster);
    ASSERT_EQ(zinit(3, 0x220, 7), CardStart::Ready);
    PortSpy spy(0x220, 0x10);
    zstate.zrate = 23000;
    size_t base = rig.sink.tap.size();
    zsoundon(Direction::Playback);
    rig.run_until_tap(base + 17 + 2 * 16385 + 100);
    std::vector<uint32_t> lengths = block_lengths(spy.at(kDspWrite));
    // The start, and the handler's re-arm at the end of each of the three blocks.
    EXPECT_EQ(lengths, (std::vector<uint32_t>{17, 16385, 16385, 16385}));
    zsoundoff();
    // After a stop and a new start the first block is short again.
    spy.writes.clear();
    zsoundon(Direction::Playback);
    lengths = block_lengths(spy.at(kDspWrite));
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_EQ(lengths[0], 17u);
}

TEST(SoundBlasterDriver, BlockEndsFallOnTheBlockLengths) {
    SoundRig rig(pc::CardKind::SoundBlaster);
    ASSERT_EQ(zinit(3, 0x220, 7), CardStart::Ready);
    zstate.zrate = 23000;
    zsoundon(Direction::Playback);
    size_t base = rig.sink.tap.size();
    PortSpy spy(0x220, 0x10);
    // Every re-arm of the handler comes once its block is done, not before: here the re-arm
    // after the 17-byte block, then the one after the first full block.
    rig.run_until_tap(base + 17 + 16385 - 50);
    EXPECT_EQ(block_lengths(spy.at(kDspWrite)).size(), 1u);
    rig.run_until_tap(base + 17 + 16385 + 50);
    EXPECT_EQ(block_lengths(spy.at(kDspWrite)).size(), 2u);
}

TEST(SoundBlasterDriver, SpeakerFollowsDirectionAndPassThrough) {
    struct Case {
        Direction direction;
        uint8_t passthru;
        uint8_t speaker;
        uint8_t block;
    } cases[] = {{Direction::Playback, 0, 0xD1, 0x14},
                 {Direction::Playback, 1, 0xD1, 0x14},
                 {Direction::Record, 0, 0xD3, 0x24},
                 {Direction::Record, 1, 0xD1, 0x24}};
    for (const Case& c : cases) {
        SoundRig rig(pc::CardKind::SoundBlaster);
        ASSERT_EQ(zinit(3, 0x220, 7), CardStart::Ready);
        zstate.zpassthru = c.passthru;
        zstate.zrate = 13000;
        PortSpy spy(0x220, 0x10);
        zsoundon(c.direction);
        std::vector<uint8_t> expected{c.speaker, 0x40, 180, c.block, 0x10, 0x00};
        EXPECT_EQ(spy.at(kDspWrite), expected) << "direction " << int(c.direction) << " passthru " << int(c.passthru);
    }
}

TEST(SoundBlasterDriver, RecordingPutsTheInputIntoTheRing) {
    SoundRig rig(pc::CardKind::SoundBlaster);
    ASSERT_EQ(zinit(3, 0x220, 7), CardStart::Ready);
    zstate.zrate = 10000;
    rig.sink.next_input = 0;
    size_t base = rig.sink.tap.size();
    zsoundon(Direction::Record);
    rig.run_ms(50);
    zsoundoff();
    ASSERT_GE(rig.sink.tap.size() - base, 400u);
    for (size_t i = 0; i < 400; ++i) EXPECT_EQ(zstate.zbuffer[i], uint8_t(i)) << i;
}

TEST(SoundBlasterDriver, NoCardAtTheAddressFailsAfterFiveResets) {
    SoundRig rig(pc::CardKind::SoundBlaster);
    PortSpy spy(0x240, 0x10);
    pc::Isr timer = pc::getvect(8);
    EXPECT_EQ(zinit(3, 0x240, 7), CardStart::NoAnswer);
    std::vector<uint8_t> resets = spy.at(0x246);
    EXPECT_EQ(std::count(resets.begin(), resets.end(), 1), 5);
    EXPECT_EQ(pc::getvect(8), timer);
    EXPECT_EQ(zstate.zintson, 1);
}

TEST(SoundBlasterDriver, WrongInterruptLineFailsTheInterruptTest) {
    SoundRig rig(pc::CardKind::SoundBlaster);
    pc::Isr timer = pc::getvect(8);
    pc::Isr line5 = pc::getvect(8 + 5);
    uint8_t mask = pc::inp(0x21);
    EXPECT_EQ(zinit(3, 0x220, 5), CardStart::NoInterrupt);
    EXPECT_EQ(pc::getvect(8 + 5), line5);
    EXPECT_EQ(pc::getvect(8), timer);
    EXPECT_EQ(pc::inp(0x21), mask);
}

TEST(SoundBlasterDriver, CardOutOfTheSlotFailsTheAddress) {
    SoundRig rig(pc::CardKind::None);
    EXPECT_EQ(zinit(3, 0x220, 7), CardStart::NoAnswer);
}

TEST(SoundBlasterDriver, StartTwiceProgramsTheCardOnce) {
    SoundRig rig(pc::CardKind::SoundBlaster);
    ASSERT_EQ(zinit(3, 0x220, 7), CardStart::Ready);
    PortSpy spy(0x220, 0x10);
    PortSpy dma(0x0B, 1);
    zsoundon(Direction::Playback);
    zsoundon(Direction::Playback);
    EXPECT_EQ(block_lengths(spy.at(kDspWrite)).size(), 1u);
    EXPECT_EQ(dma.at(0x0B).size(), 1u);
    zsoundoff();
    size_t after_stop = spy.writes.size();
    zsoundoff();
    EXPECT_EQ(spy.writes.size(), after_stop);
}

TEST(SoundBlasterDriver, HandlerOnlyWhileRunningAndExitRestoresEverything) {
    SoundRig rig(pc::CardKind::SoundBlaster);
    pc::Isr timer = pc::getvect(8);
    pc::Isr line7 = pc::getvect(15);
    uint8_t mask = pc::inp(0x21);
    ASSERT_EQ(zinit(3, 0x220, 7), CardStart::Ready);
    EXPECT_NE(pc::getvect(8), timer);  // the tick counter
    zsoundon(Direction::Playback);
    EXPECT_NE(pc::getvect(15), line7);
    EXPECT_EQ(pc::inp(0x21) & 0x80, 0);
    zexit();
    EXPECT_EQ(pc::getvect(8), timer);
    EXPECT_EQ(pc::getvect(15), line7);
    EXPECT_EQ(pc::inp(0x21), mask);
    EXPECT_EQ(zstate.zsndena, 0);
    EXPECT_EQ(zstate.zintson, 0);
}

TEST(SoundBlasterDriver, TimerHookCountsTicks) {
    SoundRig rig(pc::CardKind::SoundBlaster);
    ASSERT_EQ(zinit(3, 0x220, 7), CardStart::Ready);
    zstate.ztick = 0;
    uint32_t bios = pc::bios_ticks();
    rig.run_ms(1000);
    EXPECT_EQ(zstate.ztick, 18);
    EXPECT_EQ(pc::bios_ticks() - bios, 18u);  // and the BIOS still counts
}

TEST(SoundBlasterDriver, TestingModeTouchesNoHardware) {
    SoundRig rig(pc::CardKind::None);
    PortSpy spy(0x00, 0x300);
    zsoundon(Direction::Playback);
    zupdate();
    zsoundoff();
    zexit();
    EXPECT_TRUE(spy.writes.empty());
    EXPECT_EQ(zstate.zsndena, 0);
}

}  // namespace
