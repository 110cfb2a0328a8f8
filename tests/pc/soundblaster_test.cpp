#include "pc/soundblaster.h"

#include <gtest/gtest.h>

#include "pc/card.h"
#include "pc/interrupts.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "pc_fixture.h"
#include "support/sound_rig.h"

namespace {

using testsupport::SoundRig;

void dsp(uint8_t byte) { pc::outp(0x22C, byte); }

// Unmasks the card's IRQ 7 with a handler that counts its interrupts; the count.
const int& countcardinterrupts() {
    static int seen = 0;
    seen = 0;
    pc::setvect(15, [] {
        ++seen;
        pc::outp(0x20, 0x20);
    });
    pc::outp(0x21, 0x38);
    return seen;
}

TEST(SoundBlasterCard, ResetAnswersAA) {
    SoundRig rig(pc::CardKind::SoundBlaster);
    EXPECT_EQ(pc::inp(0x22E) & 0x80, 0);
    pc::outp(0x226, 1);
    pc::outp(0x226, 0);
    EXPECT_EQ(pc::inp(0x22E) & 0x80, 0x80);
    EXPECT_EQ(pc::inp(0x22A), 0xAA);
    EXPECT_EQ(pc::inp(0x22E) & 0x80, 0);
    EXPECT_EQ(pc::inp(0x22C) & 0x80, 0);  // ready for a command
}

TEST(SoundBlasterCard, NothingAnswersElsewhere) {
    SoundRig rig(pc::CardKind::SoundBlaster);
    pc::outp(0x246, 1);
    pc::outp(0x246, 0);
    EXPECT_NE(pc::inp(0x24A), 0xAA);
}

TEST(SoundBlasterCard, BlockAtTheTimeConstantsRateThenAnInterrupt) {
    SoundRig rig(pc::CardKind::SoundBlaster);
    const int& seen = countcardinterrupts();
    program_dma_channel1(0x59, 0x3FFF);
    dsp(0xD1);
    dsp(0x40);
    dsp(156);  // 10,000 bytes a second
    dsp(0x14);
    dsp(0xE7);
    dsp(0x03);  // 1000 bytes
    rig.run_ms(50);
    EXPECT_EQ(rig.sink.tap.size(), 500u);
    EXPECT_EQ(seen, 0);
    rig.run_ms(50);
    EXPECT_EQ(seen, 1);
    // Not re-armed: the DSP stops once its grace has run out.
    rig.run_ms(1000);
    EXPECT_EQ(rig.sink.tap.size(), 1000u + pc::SoundBlaster::kRearmGrace);
    EXPECT_EQ(pc::card_rate(), 0u);
}

void timeconstant(uint8_t value) {
    dsp(0x40);
    dsp(value);
}

// A playing block of 100 bytes.
void playblock() {
    dsp(0x14);
    dsp(99);
    dsp(0);
}

// A block started as the driver starts one: the rate it tells, then the time constant.
void playblockat(uint32_t told, uint8_t constant) {
    pc::tell_card_rate(told);
    timeconstant(constant);
    playblock();
}

// The rate the driver told goes with its time constant: a block started again after the card
// ran out of its grace plays at it, not at the time constant's rounding.
TEST(SoundBlasterCard, ARestartAfterTheGraceKeepsTheToldRate) {
    SoundRig rig(pc::CardKind::SoundBlaster);
    program_dma_channel1(0x59, 0x3FFF);
    playblockat(9900, 156);  // 10,000 bytes a second
    EXPECT_EQ(pc::card_rate(), 9900u);
    rig.run_ms(1000);
    ASSERT_EQ(pc::card_rate(), 0u);
    playblock();
    EXPECT_EQ(pc::card_rate(), 9900u);
    timeconstant(206);  // another time constant, told nothing: its own rate
    dsp(0xD0);
    playblock();
    EXPECT_EQ(pc::card_rate(), 20000u);
}

// A start at another rate while the last block's grace still runs the card (a stop that came
// late, under load) plays at the new rate; a block re-armed on the same setting goes on at it.
TEST(SoundBlasterCard, ANewRateInTheGraceTakesEffectAtTheBlocksStart) {
    SoundRig rig(pc::CardKind::SoundBlaster);
    program_dma_channel1(0x59, 0x3FFF);
    playblockat(10000, 156);  // 10,000 bytes a second
    rig.run_ms(20);
    ASSERT_EQ(pc::card_rate(), 10000u) << "the grace has run out already";
    playblockat(8000, 131);  // 8,000 bytes a second
    EXPECT_EQ(pc::card_rate(), 8000u);
    rig.run_ms(20);
    ASSERT_NE(pc::card_rate(), 0u);
    playblock();
    EXPECT_EQ(pc::card_rate(), 8000u);
}

// A device that is meant to pull the card but does not (a sound server's stream that starts
// late) leaves it to the clock after a while; one that pulls keeps the card to itself.
TEST(SoundBlasterCard, AStalledDeviceHandsTheCardBackToTheClock) {
    SoundRig rig(pc::CardKind::SoundBlaster);
    rig.sink.pulling = true;
    const int& seen = countcardinterrupts();
    program_dma_channel1(0x59, 0x3FFF);
    dsp(0x40);
    dsp(156);  // 10,000 bytes a second
    dsp(0x14);
    dsp(99);
    dsp(0);  // 100 bytes
    uint8_t speaker[10];
    for (int ms = 0; ms < 200; ++ms) {
        pc::pull_card(speaker, sizeof speaker);
        rig.run_ms(1);
    }
    EXPECT_EQ(rig.sink.tap.size(), 2000u);  // the pulls' bytes only
    EXPECT_EQ(seen, 1);
    size_t pulled = rig.sink.tap.size();
    dsp(0x14);
    dsp(99);
    dsp(0);
    rig.run_ms(int(pc::SoundCard::kStallUs / 1000) - 1);
    EXPECT_EQ(rig.sink.tap.size(), pulled);
    rig.run_ms(20);
    EXPECT_EQ(seen, 2);
}

TEST(SoundBlasterCard, SpeakerOffIsSilentButTheTransferGoesOn) {
    SoundRig rig(pc::CardKind::SoundBlaster);
    for (uint32_t i = 0; i < 100; ++i) *pc::physical(0x30000 + i) = 0x10;
    program_dma_channel1(0x59, 0x3FFF);
    dsp(0xD3);
    dsp(0x40);
    dsp(156);
    dsp(0x14);
    dsp(99);
    dsp(0);
    rig.run_ms(10);
    ASSERT_EQ(rig.sink.tap.size(), 100u);
    EXPECT_EQ(rig.sink.tap[0], 0x10);
    EXPECT_EQ(rig.sink.heard[0], 0x80);
}

TEST(SoundBlasterCard, HaltStopsTheTransfer) {
    SoundRig rig(pc::CardKind::SoundBlaster);
    program_dma_channel1(0x59, 0x3FFF);
    dsp(0x40);
    dsp(156);
    dsp(0x14);
    dsp(0xFF);
    dsp(0x3F);
    rig.run_ms(10);
    dsp(0xD0);
    rig.run_ms(10);
    EXPECT_EQ(rig.sink.tap.size(), 100u);
}

}  // namespace
