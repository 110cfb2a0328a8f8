// Resample, Halve, Double and Reverse against the interpolation models.
#include <algorithm>
#include "model/commands.h"

#include "effects_fixture.h"
#include "interpolation_model.h"
#include "store/state.h"

namespace {

class PitchTest : public EffectsTest {
protected:
    static Bytes head(const Bytes& b, int32_t n) { return Bytes(b.begin(), b.begin() + n); }
};

TEST_F(PitchTest, ResampleShrinks) {
    Bytes b = noise(kLong);
    int s = load(b);
    run(kCmdResample, {7000});
    int32_t newend = int32_t(int64_t(7000) * kLong / 11025);
    Bytes src = withtail(b, 8), dst = src;
    forwardmodel(src, dst, kLong, newend, ModelStep::ratio(11025, 7000), false);
    EXPECT_EQ(store.SampleTable[s].Size, newend);
    EXPECT_EQ(store.SampleTable[s].Header.Rate(), 7000);
    EXPECT_EQ(bytesof(s), head(dst, newend));
    EXPECT_EQ(dialogs.numberprompts[0].text, "Enter new samplerate:");
    EXPECT_EQ(dialogs.numberprompts[0].preset, 100);
    EXPECT_EQ(dialogs.numberprompts[0].hi, 99999);
}

TEST_F(PitchTest, ResampleGrows) {
    for (int32_t rate : {16000, 22050, 11026}) {
        Bytes b = noise(kLong, uint32_t(rate));
        int s = load(b);
        run(kCmdResample, {rate});
        int32_t newend = int32_t(int64_t(rate) * kLong / 11025);
        Bytes src = withtail(b, 8), dst = withtail(b, size_t(newend - kLong + 8));
        backwardmodel(src, dst, kLong - 1, newend, ModelStep::ratio(11025, rate).fraction);
        EXPECT_EQ(store.SampleTable[s].Size, newend);
        EXPECT_EQ(firstdiff(bytesof(s), head(dst, newend)), -1) << rate;
        EXPECT_EQ(store.SampleTable[s].Zoom, (newend + 591) / 592);  // VIEW ALL
    }
}

TEST_F(PitchTest, ResampleToTheSameRateKeepsTheSample) {
    for (const Bytes& b : {Bytes{10, 20, 30, 40}, noise(kLong)}) {
        int s = load(b);
        run(kCmdResample, {11025});
        EXPECT_EQ(firstdiff(bytesof(s), b), -1) << b.size();
        EXPECT_EQ(store.SampleTable[s].Header.Rate(), 11025);
    }
}

TEST_F(PitchTest, ResampleHalvesTheSize) {
    int s = load(noise(40000));
    store.SampleTable[s].Header.setRate(22000);
    run(kCmdResample, {11000});
    EXPECT_EQ(store.SampleTable[s].Size, 20000);
    EXPECT_EQ(store.SampleTable[s].Header.Rate(), 11000);
}

TEST_F(PitchTest, EntireSampleNeeded) {
    Bytes b = noise(30000);
    for (int16_t id : std::initializer_list<int16_t>{kCmdResample, kCmdHalve, kCmdDouble, kCmdMakeMajor, kCmdMakeMinor,
                                                     kCmdMakeCustom}) {
        dialogs.reset();
        int s = load(b, 0, 29999);
        run(id, {11025, 0, 0});
        EXPECT_EQ(bytesof(s), b) << id;
        EXPECT_EQ(store.SampleTable[s].Size, 30000);
        EXPECT_EQ(store.SampleTable[s].Header.Rate(), 11025);
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{"For this command, the entire sample must be selected"});
        EXPECT_TRUE(dialogs.numberprompts.empty());
    }
    // An area from 0 to Size is the entire sample.
    int s = load(b, 0, 30000);
    run(kCmdHalve);
    EXPECT_EQ(store.SampleTable[s].Size, 15000);
}

TEST_F(PitchTest, ResampleWithoutRate) {
    for (int32_t old : {0, -8000}) {
        dialogs.reset();
        Bytes b = noise(1000);
        int s = load(b);
        store.SampleTable[s].Header.setRate(old);
        run(kCmdResample, {8000});
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{"?? oldrate/newrate==0 ??"});
        EXPECT_EQ(bytesof(s), b);
        EXPECT_EQ(store.SampleTable[s].Header.Rate(), old);
    }
}

TEST_F(PitchTest, GrowthBeyondTheStoreRefused) {
    Bytes b = noise(20000);
    int s = load(b);
    pc::dos_set_free_bytes(0);  // no chunk beyond the two the sample has
    run(kCmdResample, {22050});
    // Refused before anything changed, which the message now says.
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"Out of memory! Operation aborted.\nThe sample is unchanged."});
    EXPECT_EQ(bytesof(s), b);
    EXPECT_EQ(store.SampleTable[s].Header.Rate(), 11025);
    EXPECT_EQ(chainlength(s), 2);
    pc::dos_set_free_bytes(kPlentyFree);
    // A rate that would need more bytes than any store holds.
    store.SampleTable[s].Header.setRate(1);
    run(kCmdResample, {99999});
    EXPECT_EQ(store.SampleTable[s].Size, 20000);
    run(kCmdDouble);
    EXPECT_EQ(store.SampleTable[s].Size, 40000);
    // Twice a sample of a GiB and more: its Size alone, as the refusal comes before any byte
    // (the store then finds the Size beyond the chunks, which the test made so).
    dialogs.reset();
    store.SampleTable[s].Size = (1 << 30) + 5;
    run(kCmdDouble);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages[0], "Out of memory! Operation aborted.\nThe sample is unchanged.");
    EXPECT_EQ(store.SampleTable[s].Size, (1 << 30) + 5);
    EXPECT_EQ(store.SampleTable[s].Header.Rate(), 2);
}

TEST_F(PitchTest, HalveAndDoubleOfEightBytes) {
    Bytes b{10, 20, 30, 40, 50, 60, 70, 80};
    int s = load(b);
    run(kCmdHalve);
    // Every second byte, from the sample's own first one.
    EXPECT_EQ(bytesof(s), (Bytes{10, 30, 50, 70}));
    EXPECT_EQ(store.SampleTable[s].Header.Rate(), 5512);
    s = load(b);
    run(kCmdDouble);
    EXPECT_EQ(store.SampleTable[s].Size, 16);
    EXPECT_EQ(store.SampleTable[s].Header.Rate(), 22050);
    // Each byte, then the mean of it and the next; the last byte has none above it.
    EXPECT_EQ(bytesof(s), (Bytes{10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 80}));
}

// A rate halved stays one a sample can play: never below 1 Hz; doubled, never past 2^31 - 1 Hz.
TEST_F(PitchTest, RetimedRatesStayPlayable) {
    struct Case {
        int16_t id;
        int32_t rate, retimed;
    } cases[] = {
        {kCmdHalve, 1, 1},
        {kCmdHalve, 3, 1},
        {kCmdHalve, 11025, 5512},
        {kCmdDouble, INT32_MAX, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.rate));
        int s = load(noise(100));
        store.SampleTable[s].Header.setRate(c.rate);
        run(c.id);
        EXPECT_EQ(store.SampleTable[s].Header.Rate(), c.retimed);
    }
}

TEST_F(PitchTest, HalveAndDoubleAcrossChunks) {
    Bytes b = noise(kLong);
    int s = load(b);
    run(kCmdHalve);
    Bytes src = withtail(b, 8), dst = src;
    forwardmodel(src, dst, kLong, kLong / 2, {2, 0}, false);
    EXPECT_EQ(bytesof(s), head(dst, kLong / 2));
    b = noise(kLong, 3);
    s = load(b);
    run(kCmdDouble);
    src = withtail(b, 8), dst = withtail(b, kLong + 8);
    backwardmodel(src, dst, kLong - 1, 2 * kLong, 32768);
    EXPECT_EQ(firstdiff(bytesof(s), head(dst, 2 * kLong)), -1);
}

// Doubling meets many runs where A waits while B writes the one byte left in its window: none
// of them ends the pass, which goes down to the sample's first byte, a chunk at a time on EMS
// as in spans of chunks on the swap file.
class DoubleTest : public PitchTest, public ::testing::WithParamInterface<int> {
protected:
    int ems_pages() const override { return GetParam(); }
};

TEST_P(DoubleTest, ManyChunksAreDoubledAllTheWay) {
    constexpr int32_t kMany = 12 * 16384 + 5;
    Bytes b = noise(kMany, 4);
    int s = load(b);
    run(kCmdDouble);
    Bytes src = withtail(b, 8), dst = withtail(b, kMany + 8);
    backwardmodel(src, dst, kMany - 1, 2 * kMany, 32768);
    ASSERT_EQ(store.SampleTable[s].Size, 2 * kMany);
    EXPECT_EQ(firstdiff(bytesof(s), head(dst, 2 * kMany)), -1);
}

INSTANTIATE_TEST_SUITE_P(EmsAndSwap, DoubleTest, ::testing::Values(40, 0));

TEST_F(PitchTest, RetimingPutsTheCursorAtTheLeftEdge) {
    int s = load(noise(40000));
    store.SampleTable[s].DispStart = 1000;
    store.SampleTable[s].Zoom = 10;
    store.SampleTable[s].Pos = 5;
    store.SampleTable[s].Header.setLoopStart(2078);  // halved: 1039 and 1020
    store.SampleTable[s].Header.setLoopEnd(2040);
    run(kCmdHalve);
    EXPECT_EQ(store.SampleTable[s].Pos, 1000);
    EXPECT_EQ(store.SampleTable[s].Header.LoopStart(), 1000);
    EXPECT_EQ(store.SampleTable[s].Header.LoopEnd(), 1020);  // only the first one near moves
    EXPECT_EQ(store.SampleTable[s].DispStart, 0);
}

TEST_F(PitchTest, RetimingScalesTheLoopPoints) {
    struct {
        int16_t id;
        std::vector<int32_t> numbers;
        int32_t loopstart, loopend, newstart, newend;
    } cases[] = {
        {kCmdHalve, {}, 10000, 30001, 5000, 15000},           // Halve
        {kCmdDouble, {}, 10000, 30001, 20000, 60002},         // Double
        {kCmdResample, {22050}, 10000, 30001, 20000, 60002},  // Resample up
        {kCmdResample, {5512}, 10000, 30001, 4999, 14999},    // Resample down
        // Points outside the sample come back inside it.
        {kCmdHalve, {}, -5000, 40000000, 0, 19999},
        {kCmdDouble, {}, INT32_MIN, INT32_MAX, 0, 79999},
    };
    for (auto& c : cases) {
        dialogs.reset();
        int s = load(noise(40000));
        store.SampleTable[s].Header.setLoopStart(c.loopstart);
        store.SampleTable[s].Header.setLoopEnd(c.loopend);
        run(c.id, c.numbers);
        EXPECT_EQ(store.SampleTable[s].Header.LoopStart(), c.newstart) << c.id << " " << c.loopstart;
        EXPECT_EQ(store.SampleTable[s].Header.LoopEnd(), c.newend) << c.id << " " << c.loopend;
    }
}

TEST_F(PitchTest, Reverse) {
    int s = load({1, 2, 3, 4, 5, 6}, 1, 4);
    run(kCmdReverse);
    EXPECT_EQ(bytesof(s), (Bytes{1, 5, 4, 3, 2, 6}));
    s = load({1, 2, 3, 4, 5, 6}, 1, 5);
    run(kCmdReverse);
    EXPECT_EQ(bytesof(s), (Bytes{1, 6, 5, 4, 3, 2}));
    Bytes b = noise(kLong);
    s = load(b, 100, kLong - 7);
    run(kCmdReverse);
    Bytes m = b;
    std::reverse(m.begin() + 100, m.end() - 6);
    EXPECT_EQ(bytesof(s), m);
}

// Reverse and CrossFade walk each byte with its mirror.
TEST_F(PitchTest, MirroredEffectsOfRandomAreas) {
    struct {
        int16_t id;
        void (*model)(uint8_t& x, uint8_t& y);
    } cases[] = {
        {kCmdReverse, [](uint8_t& x, uint8_t& y) { std::swap(x, y); }},
        {kCmdCrossFade, [](uint8_t& x, uint8_t& y) { x = y = uint8_t((x + y) / 2); }},
    };
    for (auto& c : cases)
        for (auto [start, end] : randomareas(uint32_t(c.id), 3)) {  // two bytes are refused
            Bytes b = noise(kLong, uint32_t(start));
            int s = load(b, start, end);
            run(c.id);
            Bytes m = b;
            for (int32_t i = start, j = end; i <= (start + end) / 2; ++i, --j) c.model(m[size_t(i)], m[size_t(j)]);
            EXPECT_EQ(firstdiff(bytesof(s), m), -1) << c.id << " " << start << ".." << end;
        }
}

TEST_F(PitchTest, MirroringTheWholeSampleKeepsEveryByte) {
    Bytes b = noise(kLong);
    int s = load(b);
    run(kCmdReverse);
    EXPECT_EQ(bytesof(s), Bytes(b.rbegin(), b.rend()));
    s = load({0, 100, 200, 50});
    run(kCmdCrossFade);
    EXPECT_EQ(bytesof(s), (Bytes{25, 150, 150, 25})) << "CrossFade";
}

}  // namespace
