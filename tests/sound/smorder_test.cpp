/*
 * Plays strings of samples, pauses and restart signs through the emulated driver and compares the
 * bytes that reach the sink's tap with what the string should sound like. A test stores its
 * samples in the rig, fills the global sm list with order(), starts it with playstart(-1) and then
 * pumps. The output begins with lead() bytes before the first entry, so expected positions are
 * counted from there. Other tests follow curplaysmp and the markers, which tell which entry is
 * being heard, as opposed to which one has been fed.
 */
#include <gtest/gtest.h>

#include "driver/driver.h"
#include "model/engine.h"
#include "model/smlist.h"
#include "pc/machine.h"
#include "sound/engine.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "support/mixer_rig.h"

namespace {

using testsupport::lead;
using testsupport::MixerRig;

// Builds the expected output of several entries; an empty part adds nothing.
std::vector<uint8_t> joined(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Replaces the string from its first entry. SmEntry and SmPause run in parallel: the pause length
// in bytes counts for kSmPause entries, and the others carry 0.
void order(const std::vector<std::pair<int16_t, int32_t>>& entries) {
    sm.SmCount = 0;
    for (auto [slot, pause] : entries) {
        sm.SmEntry[sm.SmCount] = slot;
        sm.SmPause[sm.SmCount] = pause;
        ++sm.SmCount;
    }
}

TEST(SmOrder, SamplePauseSampleRestartRepeatsEndlessly) {
    MixerRig m;
    std::vector<uint8_t> a(3000, 0x10), b(5000, 0x20);
    int sa = m.sample(a), sb = m.sample(b);
    order({{int16_t(sa), 0}, {kSmPause, 2000}, {int16_t(sb), 0}, {kSmRestart, 0}});
    ASSERT_TRUE(playstart(-1));
    // One lap is 3000 + 2000 + 5000 = 10000 bytes, with the pause as 0x80.
    std::vector<uint8_t> lap;
    lap.insert(lap.end(), a.begin(), a.end());
    lap.insert(lap.end(), 2000, 0x80);
    lap.insert(lap.end(), b.begin(), b.end());
    m.pump_until_tap(lead() + 3 * lap.size());
    const std::vector<uint8_t>& tap = m.rig.sink.tap;
    ASSERT_GE(tap.size(), lead() + 3 * lap.size());
    // The modulo folds the later laps onto the first: byte 12500 must equal byte 2500, inside a. A
    // byte lost or doubled at the restart would shift all that follow.
    for (size_t k = 0; k < 3 * lap.size(); ++k) ASSERT_EQ(tap[lead() + k], lap[k % lap.size()]) << k;
    EXPECT_EQ(engine.sndactive, 1);
}

// Pumps until the tap holds n bytes, writing down curplaysmp as it changes with the tap's size.
std::vector<std::pair<size_t, int16_t>> audible_entries(MixerRig& m, size_t n) {
    // The list starts with the entry current at the call, at position 0, so only changes are added
    // later.
    std::vector<std::pair<size_t, int16_t>> seen{{0, engine.curplaysmp}};
    // The limit on the rounds ends the loop even if the sound stops short of n bytes.
    for (int i = 0; i < 60000 && m.rig.sink.tap.size() < n; ++i) {
        mixpump();
        // The size is taken after the pump, so a change is noted a little after it is heard, which
        // is why the callers allow 300 bytes either way.
        if (engine.curplaysmp != seen.back().second) seen.push_back({m.rig.sink.tap.size(), engine.curplaysmp});
        pc::wait_step();
    }
    return seen;
}

TEST(SmOrder, TheAudibleEntryChangesWhenItIsHeardNotWhenFed) {
    MixerRig m;
    int sa = m.sample(std::vector<uint8_t>(10000, 0x10));
    int sb = m.sample(std::vector<uint8_t>(10000, 0x20));
    order({{int16_t(sa), 0}, {kSmPause, 4000}, {int16_t(sb), 0}});
    ASSERT_TRUE(playstart(-1));
    // The string is 10000 + 4000 + 10000 = 24000 bytes; the extra 20000 give the last change, to
    // -1, time to show.
    std::vector<std::pair<size_t, int16_t>> seen = audible_entries(m, lead() + 24000 + 20000);
    // a from the start; the pause once a has been heard (the lead-in and 10000 bytes played), b after
    // the pause, then nothing once the string is done.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].second, sa);
    // A pause has no sample, so it reads -1, the same as the end of the string.
    EXPECT_EQ(seen[1].second, -1);
    EXPECT_NEAR(double(seen[1].first), double(lead()) + 10000, 300);
    EXPECT_EQ(seen[2].second, sb);
    EXPECT_NEAR(double(seen[2].first), double(lead()) + 14000, 300);
    EXPECT_EQ(seen[3].second, -1);
    EXPECT_NEAR(double(seen[3].first), double(lead()) + 24000, 300);
}

TEST(SmOrder, EntriesShorterThanOneFeedEachBecomeAudible) {
    MixerRig m;
    std::vector<int16_t> slots;
    // Each sample gets its own slot, without which two neighbours would look like one entry and no
    // change would be noted.
    for (int i = 0; i < 6; ++i) slots.push_back(int16_t(m.sample(std::vector<uint8_t>(1000, uint8_t(0x10 + i)))));
    sm.SmCount = 0;
    for (int16_t s : slots) {
        sm.SmEntry[sm.SmCount] = s;
        sm.SmPause[sm.SmCount++] = 0;
    }
    ASSERT_TRUE(playstart(-1));
    std::vector<std::pair<size_t, int16_t>> seen = audible_entries(m, lead() + 6000 + 2000);
    // Six samples and the final -1. A pump that fed several entries at once but kept only the last
    // one would lose some of these.
    ASSERT_EQ(seen.size(), 7u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(seen[i].second, slots[i]);
        // The first entry was noted at position 0, before the lead-in, so it has no boundary to
        // check.
        if (i > 0) {
            EXPECT_NEAR(double(seen[i].first), double(lead()) + 1000.0 * double(i), 300) << i;
        }
    }
    EXPECT_EQ(seen[6].second, -1);
}

TEST(SmOrder, StringEndsWithTheSilentTail) {
    MixerRig m;
    std::vector<uint8_t> a(1500, 0x10);
    int sa = m.sample(a);
    // The pause comes last, so it and the tail after the string are both 0x80, and one loop checks
    // them together.
    order({{int16_t(sa), 0}, {kSmPause, 500}});
    ASSERT_TRUE(playstart(-1));
    m.pump_until_stopped();
    EXPECT_EQ(engine.sndactive, 0);
    EXPECT_EQ(engine.smplaying, 0);
    const std::vector<uint8_t>& tap = m.rig.sink.tap;
    for (size_t k = 0; k < 1500; ++k) ASSERT_EQ(tap[lead() + k], 0x10) << k;
    for (size_t k = lead() + 1500; k < tap.size(); ++k) ASSERT_EQ(tap[k], 0x80) << k;
    // Once the sound has stopped no marker may stay set, or a later sound could meet one from this
    // string.
    for (int i = 0; i < kMarks; ++i) EXPECT_EQ(engine.markkind[i], 0);
}

// An empty sample is an entry with nothing to play (it once played the entry before it again).
TEST(SmOrder, AnEmptySamplePlaysNothing) {
    MixerRig m;
    std::vector<uint8_t> a(1000, 0x10), b(700, 0x20);
    int16_t sa = int16_t(m.sample(a)), sb = int16_t(m.sample(b)), empty = int16_t(m.sample({}));
    // The empty sample stands last, first and in the middle, since each place has a different
    // neighbour that could be played twice or skipped.
    struct Case {
        std::vector<std::pair<int16_t, int32_t>> entries;
        std::vector<uint8_t> played;
    } cases[] = {
        {{{sa, 0}, {empty, 0}}, a},
        {{{empty, 0}, {sa, 0}}, a},
        {{{sa, 0}, {empty, 0}, {sb, 0}}, joined({a, b})},
    };
    for (const Case& c : cases) {
        order(c.entries);
        // The rig is used again for each case, and the tap has to start empty for lead() to be the
        // right offset.
        m.rig.sink.tap.clear();
        ASSERT_TRUE(playstart(-1));
        m.pump_until_stopped();
        EXPECT_EQ(engine.sndactive, 0);
        const std::vector<uint8_t>& tap = m.rig.sink.tap;
        // Strictly more than the string, so that the loop over the silence after it has at least
        // one byte to check.
        ASSERT_GT(tap.size(), lead() + c.played.size());
        EXPECT_EQ(std::vector<uint8_t>(tap.begin() + long(lead()), tap.begin() + long(lead()) + long(c.played.size())),
                  c.played);
        for (size_t k = lead() + c.played.size(); k < tap.size(); ++k) ASSERT_EQ(tap[k], 0x80) << k;
    }
}

// Every pause is as long as it says, from one byte to beyond 16 bits.
TEST(SmOrder, PausesArePlayedWhole) {
    MixerRig m;
    std::vector<uint8_t> a(300, 0x10), b(300, 0x20);
    int16_t sa = int16_t(m.sample(a)), sb = int16_t(m.sample(b));
    // 40000 does not fit an int16_t and is longer than two whole rings of 16384 bytes, so this
    // pause has to be carried over many feeds.
    for (int32_t pause : {1, 2, 40000}) {
        order({{sa, 0}, {kSmPause, pause}, {sb, 0}});
        m.rig.sink.tap.clear();
        ASSERT_TRUE(playstart(-1));
        m.pump_until_stopped();
        const std::vector<uint8_t>& tap = m.rig.sink.tap;
        // The samples on both sides fix the length: a pause one byte short or long would move b
        // and fail the comparison.
        std::vector<uint8_t> played = joined({a, std::vector<uint8_t>(size_t(pause), 0x80), b});
        ASSERT_GT(tap.size(), lead() + played.size()) << pause;
        EXPECT_EQ(std::vector<uint8_t>(tap.begin() + long(lead()), tap.begin() + long(lead()) + long(played.size())),
                  played)
            << pause;
    }
}

TEST(SmOrder, ZeroLengthPausesDoNotHangThePump) {
    MixerRig m;
    order({{kSmPause, 0}, {kSmPause, 0}, {kSmRestart, 0}});
    ASSERT_TRUE(playstart(-1));
    // There is nothing to compare: the test passes when mixpump() returns each time, where a loop
    // looking for an entry with bytes to feed would go round this string without end.
    for (int i = 0; i < 100; ++i) {
        mixpump();
        pc::wait_step();
    }
    SUCCEED();
}

// Zero-length entries around a restart sign feed nothing lap after lap: the string ends as
// one without the sign does, in silence, instead of being set up again on every call.
TEST(SmOrder, AStringOfOnlyZeroLengthEntriesEnds) {
    MixerRig m;
    int16_t empty = int16_t(m.sample({}));
    // The strings without sound differ in kind: pauses only, an empty sample only, and both mixed.
    const std::vector<std::pair<int16_t, int32_t>> strings[] = {
        {{kSmPause, 0}, {kSmPause, 0}, {kSmRestart, 0}},
        {{empty, 0}, {kSmRestart, 0}},
        {{empty, 0}, {kSmPause, 0}, {empty, 0}, {kSmRestart, 0}},
    };
    for (const auto& entries : strings) {
        order(entries);
        m.rig.sink.tap.clear();
        ASSERT_TRUE(playstart(-1));
        // The limit lets a string that never ends fail on the check below.
        m.pump_until_stopped(10000);
        EXPECT_EQ(engine.sndactive, 0) << entries.size();
        // No earlier sound may leak out, so the tap holds silence from its first byte.
        for (uint8_t b : m.rig.sink.tap) ASSERT_EQ(b, 0x80);
    }
}

TEST(SmOrder, MarkerWaitsForThePositionToLeaveItsHalfFirst) {
    MixerRig m;
    int sa = m.sample(std::vector<uint8_t>(1000, 0x10));
    order({{int16_t(sa), 0}});
    ASSERT_TRUE(playstart(-1));
    // A marker over offsets 0..8191 while the DMA position is already inside it.
    soundengine.markkind[0] = 0x81;
    soundengine.markstart[0] = 0;
    soundengine.markend[0] = 8191;
    soundengine.markidx[0] = 5;
    zstate.zwritepos = 4096;
    // The ring's offsets come round again each lap, so a position already inside the range does
    // not show that the new data is being heard.
    mixpump();
    EXPECT_EQ(engine.markkind[0], 0x81);  // seen inside: it does not fire
    // The position in the string has not moved to the 5 stored in markidx.
    EXPECT_EQ(engine.smpos, 0);
}

}  // namespace
