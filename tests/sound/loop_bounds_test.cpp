// Loop points anywhere in the 32-bit span play only the sample's own bytes, and a feed that
// cannot reach its bytes stops the sound with one message, shown outside the pump.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "driver/driver.h"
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

constexpr int32_t kSampleBytes = 1000;

std::vector<uint8_t> pattern(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(1 + (i * 7) % 120);
    return bytes;
}

int chainlength(int s) {
    int chain = 0;
    for (int32_t c = store.SampleTable[s].FChunk; c >= 0; c = store.ChunkTable[size_t(c)].Next) ++chain;
    return chain;
}

TEST(LoopBounds, LoopPointsOutsideTheSampleAreKeptToItsBytes) {
    struct Case {
        int32_t loopstart, loopend;
        bool plays;
        int32_t start, end;  // the range played, inclusive
    } cases[] = {
        {40000000, 40000100, false, 0, 0},  // both past the end: one byte, nothing to play
        {-5, 500, true, 0, 500},
        {500, 40000000, true, 500, kSampleBytes - 1},
        {INT32_MIN, INT32_MAX, true, 0, kSampleBytes - 1},
        {INT32_MAX, INT32_MIN, false, 0, 0},  // reversed once inside
    };
    for (const Case& c : cases) {
        MixerRig m;
        std::vector<uint8_t> bytes = pattern(kSampleBytes);
        int s = m.sample(bytes);
        store.SampleTable[s].Header.setLoopStart(c.loopstart);
        store.SampleTable[s].Header.setLoopEnd(c.loopend);
        store.SampleTable[s].Header.setLoopSet(true);
        soundengine.rangemode = 2;
        testing::internal::CaptureStdout();
        bool started = playstart(0);
        m.pump_until_stopped();
        std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(said, "") << c.loopstart;
        EXPECT_EQ(engine.sndactive, 0) << c.loopstart;
        EXPECT_EQ(chainlength(s), 1) << "the chain never grows to reach a loop point " << c.loopstart;
        const std::vector<uint8_t>& tap = m.rig.sink.tap;
        if (!c.plays) {
            EXPECT_FALSE(started) << c.loopstart;
            EXPECT_TRUE(tap.empty()) << c.loopstart;
            continue;
        }
        ASSERT_TRUE(started) << c.loopstart;
        size_t played = size_t(c.end - c.start + 1);
        ASSERT_GT(tap.size(), lead() + played) << c.loopstart;
        for (size_t k = 0; k < played; ++k) ASSERT_EQ(tap[lead() + k], bytes[size_t(c.start) + k]) << c.loopstart;
        for (size_t i = lead() + played; i < tap.size(); ++i) ASSERT_EQ(tap[i], 0x80) << c.loopstart << " at " << i;
    }
}

TEST(LoopBounds, AFeedThatCannotReachItsBytesStopsWithOneMessageAfterThePump) {
    MixerRig m;
    int s = m.sample(pattern(40000));
    ASSERT_TRUE(playstart(0));
    m.pump_until_tap(lead() + 100);
    int32_t chain = store.SampleTable[s].FChunk;
    store.SampleTable[s].FChunk = -1;  // the store can no longer give the sample's bytes
    testing::internal::CaptureStdout();
    m.pump_until_stopped(1000);
    std::string inpump = testing::internal::GetCapturedStdout();
    EXPECT_EQ(engine.sndactive, 0);
    EXPECT_EQ(zstate.zsndena, 0);
    EXPECT_EQ(inpump, "") << "no box from inside the pump";
    testing::internal::CaptureStdout();
    mixreport();
    mixreport();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unexpected mixing undeflow!\n");
    store.SampleTable[s].FChunk = chain;
}

}  // namespace
