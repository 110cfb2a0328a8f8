// The effects over a sample of more chunks than a span group: on the swap file and in memory,
// where the walks reach chunks in place a span at a time (with a few cached chunks among them
// on the swap file), with an undo step that holds the chunks they write, they give the bytes
// and the size they give on EMS, a chunk at a time without a step; and the step undoes them.
#include "edit/editing.h"
#include "edit/history.h"
#include "edit/programrand.h"
#include "effects_fixture.h"
#include "model/app.h"
#include "model/commands.h"
#include "store/state.h"

namespace {

struct Case {
    int16_t id;
    std::vector<int32_t> numbers;
    int32_t area_start = -1, area_end = -1;
    bool halfswing = false;  // noise at half the full swing, which Maximize has room to raise
    int16_t lift = 0;        // added to half-swing noise: a mean off the centre for AutoCenter
};

Bytes input(const Case& c) {
    Bytes b = noise(size_t(kBig), uint32_t(c.id));
    if (c.halfswing)
        for (uint8_t& x : b) x = uint8_t(64 + x / 2 + c.lift);
    return b;
}

constexpr int32_t kChangedAt = 20 * kChunkBytes + 9;

class SpanEffectsTest : public PlacedEffectsTest {
protected:
    // Size and bytes of the sample after the effect, on a store started afresh at the place:
    // on EMS the effect alone, elsewhere the command with its undo step, which then takes the
    // sample back to its input and forth again.
    Bytes after(const Case& c, Place where) {
        TearDown();
        place = where;
        SetUp();
        const Bytes b = input(c);
        int s = sample(0);
        if (scatter == Scatter::Sample) scatterfree();
        // One byte reaches the file changed later (below), in its chunk's cache buffer.
        Bytes stale = b;
        stale[size_t(kChangedAt)] ^= 0x5a;
        EXPECT_EQ(vmput(s, 0, stale.data(), kBig), kBig);
        store.SampleTable[s].Size = kBig;
        store.SampleTable[s].AreaStart = c.area_start;
        store.SampleTable[s].AreaEnd = c.area_end;
        store.SampleTable[s].Header.setRate(11025);
        smpview(s);
        app.WindowSample[app.ActiveWindow] = int16_t(s);
        RandNext = 1;  // as at the program's start: Flanging's phases come from it
        for (int32_t at : {10 * kChunkBytes + 5, 40 * kChunkBytes, kSpanBytes + kChunkBytes}) byteat(s, at);
        if (scatter == Scatter::NewChunks) scatterfree();
        // A chunk changed in its cache buffer, not yet on the file: its copy takes the new byte.
        int32_t remaining;
        uint8_t* changed = chunkaccess(1, s, kChangedAt, &remaining, Access::Write);
        EXPECT_NE(changed, nullptr);
        if (changed) *changed = b[size_t(kChangedAt)];
        if (where == Place::Ems) {
            run(c.id, c.numbers);
            return bytesof(s);
        }
        dialogs.numbers.assign(c.numbers.begin(), c.numbers.end());
        EXPECT_EQ(editcommand(c.id), 0);
        const Bytes out = bytesof(s);
        EXPECT_EQ(historystep(kCmdUndo), 1);
        EXPECT_EQ(firstdiff(bytesof(s), b), -1) << "undone";
        EXPECT_EQ(historystep(kCmdRedo), 1);
        EXPECT_EQ(firstdiff(bytesof(s), out), -1) << "redone";
        return out;
    }

    // Every other free slot after the sample's, up to a few dozen, with one in use between:
    // the new chunks of a change then lie apart; or the same before the sample is put, whose
    // first chunks then lie apart, and the new chunks that copy them together.
    enum class Scatter { None, NewChunks, Sample } scatter = Scatter::None;
    void scatterfree() {
        std::vector<int> helpers;
        for (int i = 0; i < kScattered; ++i) helpers.push_back(sample(2 * kChunkBytes, 9));
        for (int h : helpers) smpclear(h);  // each keeps its first chunk
    }

    // The case on EMS, and on memory and the swap file with the new chunks or the sample's own
    // lying apart.
    // The effect at every place and way of scattering gives what it gives on EMS.
    // Whether the swap file also runs with its chunks scattered (the longest of the places).
    enum class ScatteredSwap { No, Too };
    void everyplacegivesems(const Case& c, ScatteredSwap swap = ScatteredSwap::No);

    void scatteredgivesems(const Case& c) {
        SCOPED_TRACE(c.id);
        SCOPED_TRACE(c.area_start);
        SCOPED_TRACE(c.numbers.empty() ? 0 : c.numbers[0]);
        scatter = Scatter::None;
        const Bytes onems = after(c, Place::Ems);
        for (Scatter apart : {Scatter::NewChunks, Scatter::Sample})
            for (Place where : {Place::Memory, Place::Swap}) {
                SCOPED_TRACE(where == Place::Swap ? "swap file" : "memory");
                SCOPED_TRACE(apart == Scatter::Sample ? "the sample apart" : "the new chunks apart");
                scatter = apart;
                const Bytes out = after(c, where);
                EXPECT_EQ(out.size(), onems.size());
                EXPECT_EQ(firstdiff(out, onems), -1);
            }
    }

private:
    static constexpr int kScattered = 40;
};

TEST_F(SpanEffectsTest, SwapSpansGiveWhatEmsChunksGive) {
    const Case cases[] = {
        {kCmdReverse, {}},
        {kCmdReverse, {}, 777, kSpanBytes + 3},
        {kCmdReverse, {}, 3 * kChunkBytes, 4 * kChunkBytes - 1},
        {kCmdReverse, {}, 2 * kChunkBytes + 1, kSpanBytes + 5 * kChunkBytes + 2},
        {kCmdReverse, {}, 5 * kChunkBytes + 10, kBig - 2 * kChunkBytes - 7},
        {kCmdSetVolume, {150}},
        {kCmdSetVolume, {60}, 5000, kBig - 9000},
        {kCmdSlideVolume, {20, 180}},
        {kCmdLowPass, {}},
        {kCmdHighPass, {}},
        {kCmdBoostHigh, {}},
        {kCmdDigFix, {}},
        {kCmdAmigaPc, {}},
        {kCmdMaximizeVolume, {}, -1, -1, true},
        {kCmdAutoCenter, {}},
        {kCmdMoveCenter, {20}},
        {kCmdEcho, {2, 60, 20000}},
        {kCmdEcho, {1, 50, 7}},
        {kCmdResample, {7000}},
        {kCmdResample, {16000}},
        {kCmdHalve, {}},
        {kCmdDouble, {}},
        {kCmdReverb, {4}},
        {kCmdCrossFade, {}},
        {kCmdCrossFade, {}, 3, kSpanBytes + 2 * kChunkBytes},
        {kCmdMakeMajor, {}},
        {kCmdMakeCustom, {0, 12}},
        {kCmdBlastEcho, {}, 100, kBig - 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SCOPED_TRACE(c.area_start);
        const Bytes onems = after(c, Place::Ems);
        EXPECT_NE(firstdiff(onems, input(c)), -1);  // the effect did something
        for (Place where : {Place::Swap, Place::Memory}) {
            SCOPED_TRACE(where == Place::Swap ? "swap file" : "memory");
            const Bytes out = after(c, where);
            EXPECT_EQ(out.size(), onems.size());
            EXPECT_EQ(firstdiff(out, onems), -1);
        }
    }
}

// A change that writes every byte of its runs (from its own bytes, from their mirror, or
// from the bytes it resamples, behind them or ahead of them, averaged with its own or not)
// gives its new chunks no bytes first: where they lie apart in memory or in the swap file, each
// still ends with the bytes it should have, at the area's ends and in its middle too, and where
// one of two mirrored runs comes out shorter than the other (a whole chunk at the top, the
// bottom's first chunk cut). A sample that grows gets its new chunks the same way.
TEST_F(SpanEffectsTest, ScatteredNewChunksGiveWhatEmsChunksGive) {
    const Case cases[] = {
        {kCmdSetVolume, {150}},
        {kCmdSetVolume, {60}, 5000, kBig - 9000},
        {kCmdReverse, {}},
        {kCmdReverse, {}, 3 * kChunkBytes, 4 * kChunkBytes - 1},
        {kCmdReverse, {}, 2 * kChunkBytes + 1, kSpanBytes + 5 * kChunkBytes + 2},
        {kCmdReverse, {}, 5 * kChunkBytes + 10, kBig - 2 * kChunkBytes - 7},
        {kCmdReverse, {}, kChunkBytes + 5, 5 * kChunkBytes - 1},
        {kCmdCrossFade, {}, kChunkBytes + 5, 5 * kChunkBytes - 1},
        {kCmdHalve, {}},
        {kCmdResample, {7000}},
        {kCmdResample, {11000}},
        {kCmdLowPass, {}, 3 * kChunkBytes, kSpanBytes + 2 * kChunkBytes - 1},
        {kCmdHighPass, {}, 100, kBig - 2},
        {kCmdBoostHigh, {}, 5 * kChunkBytes + 10, kBig - 7},
        {kCmdAmigaPc, {}, 7, kBig - 2 * kChunkBytes - 3},
        {kCmdMaximizeVolume, {}, -1, -1, true},
        {kCmdMaximizeVolume, {}, kChunkBytes + 1, kSpanBytes + 70, true},
        {kCmdEcho, {0, 90, 3000, kBig + 70000}},
    };
    for (const Case& c : cases) scatteredgivesems(c);
}

// The same for the changes that resample the sample into itself, growing it (Double, Resample
// up: the stream written walks down from the new end, ahead of the bytes it reads) or averaging
// the bytes written with their own (the chords' second pass, BlastEcho).
TEST_F(SpanEffectsTest, ScatteredNewChunksOfResamplingGiveWhatEmsChunksGive) {
    const Case cases[] = {
        {kCmdDouble, {}},        {kCmdResample, {16000}},
        {kCmdResample, {11026}}, {kCmdResample, {44100}},
        {kCmdMakeMajor, {}},     {kCmdMakeCustom, {2, 9}},
        {kCmdBlastEcho, {}},     {kCmdBlastEcho, {}, 2 * kChunkBytes + 1, kSpanBytes + kChunkBytes - 2},
    };
    for (const Case& c : cases) scatteredgivesems(c);
}

// Echo reads back what its own second stream has just written, d bytes on: differences below,
// at and above a chunk and a span group, a range from and to the middle of chunks, no growth
// and growth past the old end, a few echoes and as many as the maximum size holds, magnitudes
// that cut off and none. The swap file and memory, with their free slots or the sample's chunks
// apart or not, give what EMS gives, and the undo step takes the sample back and forth.
TEST_F(SpanEffectsTest, EchoGivesWhatEmsChunksGive) {
    const int32_t kEnd = kBig - 1;
    const Case cases[] = {
        {kCmdEcho, {1, 50, 4096}, 0, kEnd - 4096},
        {kCmdEcho, {1, 60, 4096}},
        {kCmdEcho, {2, 130, 7}, 3, kEnd - 100},
        {kCmdEcho, {1, 250, 16}, 17, kEnd - 16},
        {kCmdEcho, {3, 70, kChunkBytes}, kChunkBytes, 3 * kChunkBytes - 1},
        {kCmdEcho, {1, 50, kChunkBytes - 1}, 5, kEnd},
        {kCmdEcho, {2, 90, kChunkBytes + 1}, 2 * kChunkBytes + 1, kSpanBytes + 5 * kChunkBytes + 2},
        {kCmdEcho, {1, 40, kSpanBytes}},
        {kCmdEcho, {1, 40, kSpanBytes + 5000}, 100, kSpanBytes + 300},
        {kCmdEcho, {2, 0, 20000}, 7, kEnd - 20000},
        {kCmdEcho, {2, 50, 0}, 1000, kSpanBytes + 33},
        {kCmdEcho, {0, 90, 3000, kBig + 70000}},
        {kCmdEcho, {0, 80, kSpanBytes - 1, 3 * kSpanBytes}, 12345, kSpanBytes},
        {kCmdEcho, {0, 60, 5000, kEnd}, 0, kEnd / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numbers[2]);
        everyplacegivesems(c, ScatteredSwap::Too);
    }
}

// The modulation, centring, slide, DigFix and Boost:hi effects over the whole sample and over
// areas from and to the middle of chunks, across a span group, shorter than a block: the swap
// file, memory, and memory whose new chunks or whose sample's chunks lie apart give what EMS
// gives, and the undo step takes the sample back and forth. Two tests, so that each stays short
// in the sanitizer build.
void SpanEffectsTest::everyplacegivesems(const Case& c, ScatteredSwap swap) {
    SCOPED_TRACE(c.id);
    SCOPED_TRACE(c.area_start);
    scatter = Scatter::None;
    const Bytes onems = after(c, Place::Ems);
    EXPECT_NE(firstdiff(onems, input(c)), -1);
    for (Scatter apart : {Scatter::None, Scatter::NewChunks, Scatter::Sample})
        for (Place where : {Place::Swap, Place::Memory}) {
            if (apart != Scatter::None && where == Place::Swap && swap == ScatteredSwap::No) continue;
            SCOPED_TRACE(where == Place::Swap ? "swap file" : "memory");
            SCOPED_TRACE(int(apart));
            scatter = apart;
            const Bytes out = after(c, where);
            EXPECT_EQ(out.size(), onems.size());
            EXPECT_EQ(firstdiff(out, onems), -1);
        }
}

TEST_F(SpanEffectsTest, ModulationGivesWhatEmsChunksGive) {
    const int32_t kEnd = kBig - 1;
    const Case cases[] = {
        {kCmdReverb, {1}},
        {kCmdReverb, {16}, 5, kEnd - 7},
        {kCmdReverb, {8}, kChunkBytes - 3, 3 * kChunkBytes + 1},
        {kCmdFlanging, {2}},
        {kCmdFlanging, {16}, 2 * kChunkBytes + 1, kSpanBytes + 5 * kChunkBytes + 2},
        {kCmdRobotize, {64}},
        {kCmdRobotize, {3}, 7, kEnd - 2 * kChunkBytes - 3},
        {kCmdRobotize, {256}, kChunkBytes, kSpanBytes},
        {kCmdDigFix, {}},
        {kCmdDigFix, {}, kChunkBytes - 1, kSpanBytes + 1},
        {kCmdCrossFade, {}},
        {kCmdCrossFade, {}, 10, 20},
    };
    for (const Case& c : cases) everyplacegivesems(c);
}

TEST_F(SpanEffectsTest, VolumeAndCentringGiveWhatEmsChunksGive) {
    const int32_t kEnd = kBig - 1;
    const Case cases[] = {
        {kCmdSlideVolume, {20, 180}},
        {kCmdSlideVolume, {250, 0}, 3 * kChunkBytes + 9, kEnd - 100},
        {kCmdSmoothEnds, {}},
        {kCmdSmoothEnds, {}, kChunkBytes - 30, kChunkBytes + 20},
        {kCmdSmoothEnds, {}, kChunkBytes - 60, 2 * kChunkBytes + 40},
        {kCmdBoostHigh, {}},
        {kCmdBoostHigh, {}, kChunkBytes - 1, kChunkBytes + 2},
        {kCmdMoveCenter, {20}},
        {kCmdMoveCenter, {-128}, 100, kSpanBytes + 300},
        {kCmdMoveCenter, {128}, 1, 15},
        {kCmdAutoCenter, {}, -1, -1, true, 20},
        {kCmdAutoCenter, {}, kChunkBytes + 1, kSpanBytes + 70, true, -30},
    };
    for (const Case& c : cases) everyplacegivesems(c);
}

// A change stopped by Esc after its first run has written the start of its output (the end,
// for one that grows the sample and writes down from its new end), and every byte it has not
// reached is as it was, or silence where the sample grew: none is left with what a new chunk
// held before.
TEST_F(SpanEffectsTest, AStoppedChangeLeavesWhatItHasNotReachedAsItWas) {
    for (const Case& c :
         {Case{kCmdHalve, {}}, Case{kCmdResample, {9000}}, Case{kCmdDouble, {}}, Case{kCmdResample, {16000}},
          Case{kCmdReverb, {4}}, Case{kCmdRobotize, {20}}, Case{kCmdDigFix, {}}}) {
        SCOPED_TRACE(c.id);
        const Bytes done = after(c, Place::Ems);
        TearDown();
        place = Place::Memory;
        SetUp();
        const Bytes b = input(c);
        const int s = load(b);
        dialogs.numbers.assign(c.numbers.begin(), c.numbers.end());
        dialogs.escapeat = 2;
        EXPECT_EQ(editcommand(c.id), 0);
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Operation aborted.\nSample may be partially corrupted"});
        const Bytes out = bytesof(s);
        ASSERT_EQ(out.size(), done.size());
        Bytes asitwas = b;
        asitwas.resize(out.size(), kSilence);
        if (out.size() <= b.size()) {
            const long reached = firstdiff(out, done);
            ASSERT_GT(reached, 0);
            EXPECT_EQ(
                firstdiff(Bytes(out.begin() + reached, out.end()), Bytes(asitwas.begin() + reached, asitwas.end())),
                -1);
            continue;
        }
        auto below = out.size();  // the written end: from here on as done
        while (below > 0 && out[below - 1] == done[below - 1]) --below;
        ASSERT_LT(below, out.size());
        ASSERT_GT(below, 0);
        EXPECT_EQ(firstdiff(Bytes(out.begin(), out.begin() + long(below)),
                            Bytes(asitwas.begin(), asitwas.begin() + long(below))),
                  -1);
    }
}

}  // namespace
