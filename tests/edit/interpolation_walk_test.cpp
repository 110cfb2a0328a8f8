// The interpolating walks byte for byte against the plain models: Resample up and down at many
// ratios, Halve, Double, BlastEcho over areas and the chords' first pass, on sizes that end
// anywhere in a chunk or a span of chunks. EMS gives the walks a chunk at a time; the swap file
// and memory give them spans, with the undo step holding the old chunks, which undo and redo
// then trade back and forth. The byte past the sample's end that the walk leaves is checked too
// where a chunk holds it: a later walk over the whole sample reads it.
#include <algorithm>
#include <string>
#include <tuple>

#include "edit/editing.h"
#include "edit/history.h"
#include "edit/interpolation.h"
#include "effects_fixture.h"
#include "interpolation_model.h"
#include "model/commands.h"

namespace {

struct Case {
    int16_t id;
    int32_t size;
    int32_t oldrate = 11025;
    std::vector<int32_t> numbers = {};
    int32_t area_start = -1, area_end = -1;
};

struct Expected {
    Bytes bytes;  // Size bytes, and the one past the end
    int32_t rate;
};

Bytes head(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + long(std::min(n, b.size()))); }

// What the command leaves: the model's bytes up to one past the new end, and the rate.
Expected model(const Case& c, const Bytes& b) {
    const int32_t n = c.size;
    const Bytes src = withtail(b, 8);
    auto forward = [&](int32_t last_b, ModelStep step) {
        Bytes dst = src;
        forwardmodel(src, dst, n, last_b, step, false);
        return head(dst, size_t(last_b) + 1);
    };
    auto backward = [&](int32_t first_b, uint32_t fraction) {
        Bytes dst = withtail(b, size_t(first_b - n + 8));
        backwardmodel(src, dst, n - 1, first_b, fraction);
        return head(dst, size_t(first_b) + 1);
    };
    switch (c.id) {
    case kCmdResample: {
        const int32_t rate = c.numbers[0];
        const auto newend = int32_t(int64_t(rate) * n / c.oldrate);
        if (rate > c.oldrate) return {backward(newend, ModelStep::ratio(c.oldrate, rate).fraction), rate};
        return {forward(newend, ModelStep::ratio(c.oldrate, rate)), rate};
    }
    case kCmdHalve: return {forward(n / 2, {2, 0}), c.oldrate / 2};
    case kCmdDouble: return {backward(2 * n, 32768), c.oldrate * 2};
    case kCmdBlastEcho: {
        // The model walks from the area's start, one past its end read and written.
        const auto first = size_t(c.area_start), last = size_t(c.area_end);
        Bytes part(src.begin() + long(first), src.end()), dst = part;
        forwardmodel(part, dst, int32_t(last - first), int32_t(last - first), {1, 510}, true);
        Bytes m = src;
        std::copy(dst.begin(), dst.begin() + long(last - first + 1), m.begin() + long(first));
        return {head(m, size_t(n) + 1), c.oldrate};
    }
    default: ADD_FAILURE() << "no model for " << c.id; return {};
    }
}

// Where the chunks lie, and the code the walks' blocks run.
using Setting = std::tuple<Place, BlockCode>;

class InterpolationWalkTest : public PlacedEffectsTest, public ::testing::WithParamInterface<Setting> {
protected:
    InterpolationWalkTest() { place = std::get<0>(GetParam()); }
    void SetUp() override {
        PlacedEffectsTest::SetUp();
        const BlockCode code = std::get<1>(GetParam());
        if (interpolationcode(code) != code) GTEST_SKIP() << "this CPU does not run that code";
    }
    void TearDown() override {
        interpolationcode(BlockCode::Avx512);
        PlacedEffectsTest::TearDown();
    }

    // The sample's bytes and the one past its end when its last chunk holds it.
    Bytes held(int s) {
        const int32_t size = store.SampleTable[s].Size;
        return bytesof(s, size % kChunkBytes ? size + 1 : size);
    }

    // Runs the case, with its undo step off EMS, and checks it against the model; undone, the
    // sample is its input again, and redone the output (the byte past the end is not the
    // step's to keep).
    void check(const Case& c) {
        SCOPED_TRACE(testing::Message() << c.id << " size " << c.size << " rate " << c.oldrate << " -> "
                                        << (c.numbers.empty() ? 0 : c.numbers[0]) << " area " << c.area_start);
        historyclear();
        dialogs.reset();
        const Bytes b = noise(size_t(c.size), uint32_t(c.size + c.oldrate));
        const int s = load(b, c.area_start, c.area_end);
        store.SampleTable[s].Header.setRate(c.oldrate);
        const Bytes before = bytesof(s);
        Expected want = model(c, b);
        if (want.bytes.size() % kChunkBytes == 1) want.bytes.pop_back();  // no chunk holds it
        if (place == Place::Ems) {
            run(c.id, c.numbers);
        } else {
            dialogs.numbers.assign(c.numbers.begin(), c.numbers.end());
            ASSERT_EQ(editcommand(c.id), 0);
        }
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0];
        const Bytes out = held(s);
        EXPECT_EQ(out.size(), want.bytes.size());
        EXPECT_EQ(firstdiff(out, want.bytes), -1);
        EXPECT_EQ(store.SampleTable[s].Header.Rate(), want.rate);
        if (place == Place::Ems) return;
        ASSERT_EQ(historystep(kCmdUndo), 1);
        EXPECT_EQ(store.SampleTable[s].Size, c.size);
        EXPECT_EQ(firstdiff(bytesof(s), before), -1) << "undone";
        ASSERT_EQ(historystep(kCmdRedo), 1);
        EXPECT_EQ(firstdiff(bytesof(s), head(out, size_t(store.SampleTable[s].Size))), -1) << "redone";
    }
};

TEST_P(InterpolationWalkTest, ResampleDown) {
    const int32_t sizes[] = {3, 101, kChunkBytes, 2 * kChunkBytes + 7, kBig};
    // Fractional steps just above 1, between 1 and 2, exactly 2, between 2 and 8, and far apart;
    // and a step of two chunks less a byte, which from a window's first chunk lands on the last
    // byte of the chunk after next: the byte the next output starts from lies in no window the
    // walk has had, and on EMS the next window starts just past it.
    const std::pair<int32_t, int32_t> rates[] = {{11025, 11000}, {11025, 8000}, {22050, 11025}, {44100, 8000},
                                                 {48000, 7},     {99999, 100},  {98301, 3}};
    for (int32_t size : sizes)
        for (auto [from, to] : rates)
            if (int64_t(to) * size / from > 0) check({kCmdResample, size, from, {to}});
}

TEST_P(InterpolationWalkTest, ResampleUp) {
    const int32_t sizes[] = {3, 101, kChunkBytes, 2 * kChunkBytes + 7, kBig};
    const std::pair<int32_t, int32_t> rates[] = {{11025, 11026}, {8000, 11025}, {11025, 22050}, {8000, 44100}};
    for (int32_t size : sizes)
        for (auto [from, to] : rates) check({kCmdResample, size, from, {to}});
    // Many times the size.
    check({kCmdResample, 101, 100, {99999}});
    check({kCmdResample, 3 * kChunkBytes + 1, 1000, {44100}});
}

TEST_P(InterpolationWalkTest, HalveAndDouble) {
    for (int32_t size : {2, 3, 101, kChunkBytes, kChunkBytes + 1, 2 * kChunkBytes + 7, kSpanBytes, kBig}) {
        check({kCmdHalve, size});
        check({kCmdDouble, size});
    }
}

TEST_P(InterpolationWalkTest, BlastEchoOverAreas) {
    const Area areas[] = {{0, 99}, {5, 2 * kChunkBytes + 3}, {kChunkBytes - 1, kSpanBytes + 17}, {100, kBig - 100}};
    for (Area a : areas) check({kCmdBlastEcho, kBig, 11025, {}, a.start, a.end});
}

std::string settingname(const ::testing::TestParamInfo<Setting>& p) {
    const Place place = std::get<0>(p.param);
    return std::string(place == Place::Ems    ? "Ems"
                       : place == Place::Swap ? "Swap"
                                              : "Memory") +
           blockcodename(std::get<1>(p.param));
}

INSTANTIATE_TEST_SUITE_P(Places, InterpolationWalkTest,
                         ::testing::Combine(::testing::Values(Place::Ems, Place::Swap, Place::Memory),
                                            ::testing::Values(BlockCode::Plain, BlockCode::Avx2, BlockCode::Avx512)),
                         settingname);

}  // namespace
