#include <gtest/gtest.h>

#include <cstring>

#include "driver/driver.h"
#include "model/app.h"
#include "model/config.h"
#include "model/engine.h"
#include "sound/engine.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"
#include "support/mixer_rig.h"

namespace {

using testsupport::lead;
using testsupport::MixerRig;

// Bytes that never look like silence, distinct from their neighbours.
std::vector<uint8_t> pattern(size_t n, uint8_t salt = 0) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(1 + (i * 7 + salt) % 120);
    return bytes;
}

TEST(Playback, SampleOnceThenSilenceThenStop) {
    MixerRig m;
    std::vector<uint8_t> bytes = pattern(1000);
    m.sample(bytes);
    ASSERT_TRUE(playstart(0));
    m.pump_until_stopped();
    EXPECT_EQ(engine.sndactive, 0);
    EXPECT_EQ(zstate.zsndena, 0);  // the card stopped by itself
    const std::vector<uint8_t>& tap = m.rig.sink.tap;
    ASSERT_GE(tap.size(), lead() + 1000);
    for (size_t i = 0; i < lead(); ++i) ASSERT_EQ(tap[i], 0x80) << i;
    for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(tap[lead() + i], bytes[i]) << i;
    for (size_t i = lead() + 1000; i < tap.size(); ++i) ASSERT_EQ(tap[i], 0x80) << i;
    // The stop comes once 16,384 bytes of silence were fed behind the sample; the ring then
    // still held all but the part the card had played (it keeps 256 bytes clear).
    EXPECT_GT(tap.size(), lead() + 1000);
    EXPECT_LE(tap.size(), lead() + 1000 + 16384u + 4097u - (16384u - 256u));
}

TEST(Playback, LoopRepeatsWithoutAGap) {
    MixerRig m;
    switches.loopplay = 1;
    std::vector<uint8_t> bytes = pattern(1000);
    m.sample(bytes);
    ASSERT_TRUE(playstart(0));
    m.pump_until_tap(lead() + 20000);
    const std::vector<uint8_t>& tap = m.rig.sink.tap;
    ASSERT_GE(tap.size(), lead() + 20000u);
    for (size_t k = 0; k < 20000; ++k) ASSERT_EQ(tap[lead() + k], bytes[k % 1000]) << k;
    EXPECT_EQ(engine.sndactive, 1);
}

// A lap of a sample whose chunk still holds a removed byte past its end: Loop mode without a
// loop repeats exactly the sample's bytes.
TEST(Playback, LoopModeWithoutALoopLeavesOutTheBytePastTheEnd) {
    MixerRig m;
    switches.loopplay = 1;
    soundengine.rangemode = 2;
    std::vector<uint8_t> bytes = pattern(1001);
    int s = m.sample(bytes);
    store.SampleTable[s].Size = store.SampleTable[s].DispEnd = 1000;
    ASSERT_TRUE(playstart(0));
    m.pump_until_tap(lead() + 5000);
    const std::vector<uint8_t>& tap = m.rig.sink.tap;
    ASSERT_GE(tap.size(), lead() + 5000u);
    for (size_t k = 0; k < 5000; ++k) ASSERT_EQ(tap[lead() + k], bytes[k % 1000]) << k;
}

// The source positions that the stepping visits from position 0, up to last.
std::vector<int32_t> stepped_positions(uint32_t step, int32_t last) {
    std::vector<int32_t> positions;
    int64_t s = 0;
    uint32_t acc = 0;
    while (s <= last) {
        positions.push_back(int32_t(s));
        s += step >> 16;
        acc += step & 0xFFFF;
        if (acc > 0xFFFF) acc &= 0xFFFF, ++s;
    }
    return positions;
}

TEST(Playback, FastSampleIsSteppedDownToTheCardsLimit) {
    MixerRig m;
    app.Samplerate = 44100;
    std::vector<uint8_t> bytes = pattern(40000);  // crosses two chunk boundaries
    int s = m.sample(bytes);
    ASSERT_TRUE(playstart(0));
    EXPECT_EQ(zstate.zrate, 23000);
    EXPECT_EQ(zstate.zstep, 125656u);  // about 1.917
    m.pump_until_stopped();
    std::vector<int32_t> positions = stepped_positions(125656, 39999);
    const std::vector<uint8_t>& tap = m.rig.sink.tap;
    ASSERT_GE(tap.size(), lead() + positions.size());
    for (size_t k = 0; k < positions.size(); ++k) ASSERT_EQ(tap[lead() + k], bytes[size_t(positions[k])]) << k;
    for (size_t i = lead() + positions.size(); i < tap.size(); ++i) ASSERT_EQ(tap[i], 0x80) << i;
    EXPECT_EQ(store.SampleTable[s].Size, 40000);
}

TEST(Playback, FastFeedNeverReadsPastTheRangeEnd) {
    MixerRig m;
    app.Samplerate = 44100;
    soundengine.rangemode = 1;
    std::vector<uint8_t> bytes(20000, 0xFF);  // 0xFF marks what lies outside the area
    for (size_t i = 100; i <= 4999; ++i) bytes[i] = pattern(5000)[i];
    int s = m.sample(bytes);
    store.SampleTable[s].AreaStart = 100;
    store.SampleTable[s].AreaEnd = 4999;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(playstart(0));
    m.pump_until_stopped();
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said.find("undeflow"), std::string::npos);
    std::vector<int32_t> positions = stepped_positions(125656, 4999 - 100);
    const std::vector<uint8_t>& tap = m.rig.sink.tap;
    for (size_t k = 0; k < positions.size(); ++k) ASSERT_EQ(tap[lead() + k], bytes[size_t(100 + positions[k])]) << k;
    for (size_t i = lead() + positions.size(); i < tap.size(); ++i) ASSERT_EQ(tap[i], 0x80) << i;
}

TEST(Playback, FastFeedStaysInsideTheSampleAndItsChain) {
    MixerRig m;
    app.Samplerate = 44100;
    int s = m.sample(pattern(16384));  // exactly one chunk
    ASSERT_TRUE(playstart(0));
    m.pump_until_stopped();
    int chain = 0;
    for (int32_t c = store.SampleTable[s].FChunk; c >= 0; c = store.ChunkTable[size_t(c)].Next) ++chain;
    EXPECT_EQ(chain, 1);
}

// Without an area (or a loop) Area (Loop) mode plays the screen, which ends before DispEnd
// (once it took DispEnd in); no range reaches past the last byte, 1999.
TEST(Playback, RangeModes) {
    struct Case {
        int16_t mode;
        bool area, loop;
        int32_t dispend, areaend, loopend, start, end;
    } cases[] = {
        {1, true, false, 900, 300, 600, 200, 300},    {1, false, false, 900, 300, 600, 100, 899},
        {2, false, true, 900, 300, 600, 400, 600},    {2, false, false, 900, 300, 600, 100, 899},
        {3, true, true, 900, 300, 600, 100, 899},     {4, true, true, 900, 300, 600, 0, 1999},
        {1, false, false, 2000, 300, 600, 100, 1999}, {2, false, false, 2000, 300, 600, 100, 1999},
        {1, true, false, 900, 2000, 600, 200, 1999},  {2, false, true, 900, 300, 2000, 400, 1999},
    };
    for (const Case& c : cases) {
        MixerRig m;
        int s = m.sample(pattern(2000));
        SampleSlot& slot = store.SampleTable[s];
        slot.DispStart = 100;
        slot.DispEnd = c.dispend;
        if (c.area) slot.AreaStart = 200, slot.AreaEnd = c.areaend;
        slot.Header.setLoopStart(400);
        slot.Header.setLoopEnd(c.loopend);
        slot.Header.setLoopSet(c.loop);
        soundengine.rangemode = c.mode;
        ASSERT_TRUE(playstart(0)) << c.mode;
        EXPECT_EQ(engine.rangestart, c.start) << c.mode;
        EXPECT_EQ(engine.rangeend, c.end) << c.mode;
        EXPECT_EQ(engine.stoppos, c.start) << c.mode;
    }
}

// From the cursor in Area mode, area 200..300: a cursor before the area plays it whole, one
// inside plays from there to the end, one at or past the end plays nothing without Loop and
// the area from its start with Loop. STOP returns to where the cursor was, kept in the area.
TEST(Playback, FromCursorPlaysWhatLiesFromItToTheEnd) {
    struct Case {
        int32_t cursor;
        int16_t loop;
        int32_t from, stop;  // the first byte heard (-1: none), where STOP returns
    } cases[] = {{50, 0, 200, 200}, {250, 0, 250, 250}, {299, 0, 299, 299},
                 {300, 0, -1, 300}, {700, 0, -1, 300},  {700, 1, 200, 300}};
    for (const Case& c : cases) {
        MixerRig m;
        const std::vector<uint8_t> bytes = pattern(1000);
        int s = m.sample(bytes);
        store.SampleTable[s].AreaStart = 200;
        store.SampleTable[s].AreaEnd = 300;
        store.SampleTable[s].Pos = c.cursor;
        soundengine.rangemode = 1;
        switches.fromcursor = 1;
        switches.loopplay = c.loop;
        ASSERT_TRUE(playstart(0)) << c.cursor;
        EXPECT_EQ(engine.stoppos, c.stop) << c.cursor;
        std::vector<uint8_t> heard;
        if (c.loop) {
            m.pump_until_tap(lead() + 300);
            for (int lap = 0; lap < 2; ++lap) heard.insert(heard.end(), bytes.begin() + c.from, bytes.begin() + 301);
        } else {
            m.pump_until_stopped();
            if (c.from >= 0) heard.assign(bytes.begin() + c.from, bytes.begin() + 301);
        }
        const std::vector<uint8_t>& tap = m.rig.sink.tap;
        ASSERT_GE(tap.size(), lead() + heard.size()) << c.cursor;
        for (size_t i = 0; i < lead(); ++i) ASSERT_EQ(tap[i], 0x80) << c.cursor << " at " << i;
        for (size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(tap[lead() + i], heard[i]) << c.cursor << " at " << i;
        for (size_t i = lead() + heard.size(); !c.loop && i < tap.size(); ++i)
            ASSERT_EQ(tap[i], 0x80) << c.cursor << " at " << i;
    }
}

TEST(Playback, EmptyRangeOrSampleRefuses) {
    MixerRig m;
    int s = m.sample(pattern(1000));
    store.SampleTable[s].AreaStart = store.SampleTable[s].AreaEnd = 500;
    soundengine.rangemode = 1;
    EXPECT_FALSE(playstart(0));
    EXPECT_EQ(engine.sndactive, 0);
    app.WindowSample[1] = kNoSample;
    EXPECT_FALSE(playstart(1));
    EXPECT_EQ(zstate.zsndena, 0);
}

TEST(Playback, TestingModeRefusesWithAMessage) {
    MixerRig m;
    m.sample(pattern(1000));
    zexit();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(playstart(0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(kNoCardMessage) + "\n");
}

// The card starts on a few milliseconds of silence, with the first feed already behind it.
TEST(Playback, StartFillsTheRingBehindAShortLeadIn) {
    for (uint16_t rate : {uint16_t(4000), uint16_t(11025), uint16_t(23000)}) {
        MixerRig m;
        m.sample(pattern(1000));
        app.Samplerate = rate;
        std::memset(zstate.zbuffer, 0x11, kDmaBufferBytes);
        ASSERT_TRUE(playstart(0));
        EXPECT_EQ(lead(), rate * kLeadInUs / 1000000) << rate;
        for (size_t i = 0; i < lead(); ++i) ASSERT_EQ(zstate.zbuffer[i], 0x80) << i;
        for (size_t i = 0; i < 999; ++i) ASSERT_EQ(zstate.zbuffer[lead() + i], pattern(1000)[i]) << i;
        for (size_t i = zstate.zwritepos; i < kDmaBufferBytes; ++i) ASSERT_EQ(zstate.zbuffer[i], 0x80) << i;
    }
}

TEST(Playback, StopReturnsTheCursorHaltLeavesIt) {
    for (int16_t finish : std::initializer_list<int16_t>{1, 0}) {
        MixerRig m;
        int s = m.sample(pattern(50000));
        store.SampleTable[s].Pos = 10000;
        switches.fromcursor = 1;
        ASSERT_TRUE(playstart(0));
        m.pump_until_tap(lead() + 5000);
        int32_t audible = engine.truepos;
        EXPECT_GT(audible, 14000);
        EXPECT_EQ(store.SampleTable[s].Pos, audible);  // the cursor follows the sound
        soundstop(finish);
        EXPECT_EQ(store.SampleTable[s].Pos, finish ? 10000 : audible) << finish;
    }
}

TEST(Playback, AudiblePositionStartsClampedAtTheStart) {
    MixerRig m;
    m.sample(pattern(50000));
    ASSERT_TRUE(playstart(0));
    mixpump();
    // The lead-in and the first feed are queued before the sample: the audible position stays at 0.
    EXPECT_EQ(engine.truepos, 0);
    EXPECT_EQ(engine.startclamp, 0);
    m.pump_until_tap(3000);
    EXPECT_EQ(engine.startclamp, -999999);
    m.pump_until_tap(lead() + 8000);
    EXPECT_NEAR(engine.truepos, int32_t(m.rig.sink.tap.size()) - int32_t(lead()), 16);
}

TEST(Playback, SoundModeFollowsRecording) {
    soundengine.recording = 1;
    EXPECT_EQ(soundmode(), Direction::Record);
    soundengine.recording = 0;
    EXPECT_EQ(soundmode(), Direction::Playback);
}

TEST(Playback, RestartGoesOnFromTheAudiblePositionAndKeepsTheStopPosition) {
    MixerRig m;
    int s = m.sample(pattern(50000));
    ASSERT_TRUE(playstart(0));
    m.pump_until_tap(lead() + 6000);
    int32_t audible = engine.truepos;
    playrestart();
    EXPECT_EQ(engine.sndactive, 1);
    // The ring goes on with the byte that was audible, behind no more than a byte of silence,
    // and a pause is resumed once, not after every later command.
    EXPECT_EQ(lead(), kRestartLeadIn);
    EXPECT_EQ(zstate.zbuffer[lead()], pattern(50000)[size_t(audible)]);
    EXPECT_EQ(engine.soundpaused, 0);
    EXPECT_EQ(engine.stoppos, 0);
    EXPECT_EQ(switches.fromcursor, 0);
    soundstop(1);
    EXPECT_EQ(store.SampleTable[s].Pos, 0);
}

}  // namespace
