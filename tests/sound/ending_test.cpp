// Playing with Loop off ends by itself at any rate, and once ended nothing resumes it.
#include <gtest/gtest.h>

#include "driver/driver.h"
#include "model/app.h"
#include "model/engine.h"
#include "sound/engine.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/state.h"
#include "support/mixer_rig.h"

namespace {

using testsupport::MixerRig;

TEST(Ending, ARateBelowOneHertzPlaysAtOneAndEnds) {
    const std::vector<uint8_t> bytes{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70};
    for (int32_t rate : {0, -13000, 1}) {
        MixerRig m;
        m.sample(bytes);
        app.Samplerate = rate;
        ASSERT_TRUE(playstart(0)) << rate;
        // At 1 Hz on a card that plays no slower than 4000 Hz each byte is repeated
        // 65536 / 16 times, so the sample lasts about seven seconds.
        m.pump_until_stopped(60000);
        EXPECT_EQ(engine.sndactive, 0) << rate;
        std::vector<int> runs;
        for (size_t i = 1; i < m.rig.sink.tap.size(); ++i)
            if (m.rig.sink.tap[i] != 0x80 && m.rig.sink.tap[i] != m.rig.sink.tap[i - 1]) runs.push_back(int(i));
        ASSERT_EQ(runs.size(), bytes.size()) << rate;
        EXPECT_EQ(runs[1] - runs[0], 65536 / 16) << rate;
    }
}

// A command that stopped the card for a while leaves the sound to be resumed after it; a
// sound that has since ended by itself is not resumed by the next command.
TEST(Ending, TheEndGivesUpAPendingResume) {
    MixerRig m;
    m.sample(std::vector<uint8_t>(1000, 0x40));
    ASSERT_TRUE(playstart(0));
    soundengine.soundpaused = 1;
    m.pump_until_stopped();
    EXPECT_EQ(engine.sndactive, 0);
    EXPECT_EQ(engine.soundpaused, 0);
}

TEST(Ending, ASoundThatCannotStartAgainIsNotTriedAgain) {
    MixerRig m;
    int s = m.sample(std::vector<uint8_t>(1000, 0x40));
    ASSERT_TRUE(playstart(0));
    m.pump_until_tap(4000);
    // A command paused the card and emptied the sample.
    soundengine.soundpaused = 1;
    soundengine.sndactive = 0;
    zsoundoff();
    store.SampleTable[s].Size = 0;
    playrestart();
    EXPECT_EQ(engine.sndactive, 0);
    EXPECT_EQ(engine.soundpaused, 0);
}

}  // namespace
