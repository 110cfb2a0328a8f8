// The interpolating walks straight on a buffer, against the plain models, at many steps: the
// vector blocks and the plain ones, runs cut at windows of many lengths (so blocks start at
// every fraction and stop anywhere in a window), source and output in the same bytes as a
// sample resampled in place. The whole buffer is compared, so a block that writes past its
// run's end shows.
#include <gtest/gtest.h>

#include <string>

#include "edit/effect_engine.h"
#include "edit/interpolation.h"
#include "effects_fixture.h"
#include "interpolation_model.h"

namespace {

struct Step {
    int32_t whole;
    uint32_t fraction;
};

// A buffer cut into pieces of piece bytes, each held on its own as the store holds a chunk, so
// that a read past a window's piece is a read past what the piece holds (which the sanitizer
// build reports).
struct Pieces {
    int32_t piece;
    std::vector<Bytes> parts;
    Pieces(const Bytes& b, int32_t n) : piece(n) {
        for (size_t at = 0; at < b.size(); at += size_t(n))
            parts.emplace_back(b.begin() + long(at), b.begin() + long(std::min(b.size(), at + size_t(n))));
    }
    Bytes joined() const {
        Bytes b;
        for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
        return b;
    }
    // The window at pos: its whole piece, cut at the stream's last position when the stream
    // goes forward to it, and at the buffer's start.
    Window window(int32_t pos, int32_t forwardlast) {
        Bytes& part = parts[size_t(pos / piece)];
        const int32_t at = pos % piece;
        int32_t end = int32_t(part.size()) - 1;
        if (forwardlast >= 0) end = std::min(end, at + forwardlast - pos);
        uint8_t* const p = part.data() + at;
        return Window{p, pos, -at, end - at, 0, p};
    }
};

// The bytes the forward walk leaves in buf: A from 0 to lasta, B from 0 to lastb, in place.
Bytes forwardwalk(const Bytes& buf, int32_t lasta, int32_t lastb, Step s, bool averaging, int32_t piece) {
    Pieces pieces(buf, piece);
    EffectState e{};
    interpolationstart(e, s.whole, s.fraction, averaging);
    int32_t apos = 0, bpos = 0;
    while (apos <= lasta && bpos <= lastb) {
        Window a = pieces.window(apos, lasta), b = pieces.window(bpos, lastb);
        forwardinterpolation(e, a, b);
        if (a.advance == 0 && b.advance == 0) {
            ADD_FAILURE() << "stood still at " << apos;
            break;
        }
        apos += a.advance;
        bpos += b.advance;
    }
    return pieces.joined();
}

// The bytes the backward walk leaves in buf: A from firsta down, B from firstb down, in place.
Bytes backwardwalk(const Bytes& buf, int32_t firsta, int32_t firstb, uint32_t fraction, int32_t piece) {
    Pieces pieces(buf, piece);
    EffectState e{};
    interpolationstart(e, 0, fraction, false);
    int32_t apos = firsta, bpos = firstb;
    while (apos >= 0 && bpos >= 0) {
        Window a = pieces.window(apos, -1), b = pieces.window(bpos, -1);
        backwardinterpolation(e, a, b);
        if (a.advance == 0 && b.advance == 0) {
            ADD_FAILURE() << "stood still at " << apos;
            break;
        }
        apos += a.advance;
        bpos += b.advance;
    }
    return pieces.joined();
}

// The pieces runs are cut at: a chunk, an odd length, and one shorter than a block.
constexpr int32_t kPieces[] = {16384, 1001, 37};
constexpr int64_t kMostGrown = 4 << 20;

class InterpolationBlocksTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (interpolationvectors(GetParam()) != GetParam()) GTEST_SKIP() << "this CPU has no vector blocks";
    }
    void TearDown() override { interpolationvectors(true); }
};

TEST_P(InterpolationBlocksTest, ForwardAtManySteps) {
    // Just above 1 (BlastEcho), between 1 and 2 (11025 -> 8000), about 1.5 on both sides, near
    // 2, exactly 2 (Halve), above 2 (44100 -> 8000), far apart, and past the block steps.
    const Step steps[] = {{1, 0},     {1, 1},     {1, 510}, {1, 24780},   {1, 32767},    {1, 32768},
                          {1, 32769}, {1, 65535}, {2, 0},   {2, 1},       {2, 40000},    {3, 12345},
                          {5, 33456}, {7, 65535}, {100, 3}, {999, 64880}, {1023, 65535}, {1024, 0}};
    for (const Step s : steps)
        for (int32_t n : {2, 40, 1000, 40000, 200000})
            for (int32_t piece : kPieces)
                for (bool averaging : {false, true}) {
                    // A step past a whole piece lands where the byte before it lies in no
                    // window; the store's windows are far longer than the steps that go in
                    // blocks.
                    if (s.whole >= piece) continue;
                    SCOPED_TRACE(testing::Message() << "step " << s.whole << "+" << s.fraction << " size " << n
                                                    << " piece " << piece << " averaging " << averaging);
                    const int64_t step = int64_t(s.whole) << 16 | s.fraction;
                    const auto lastb = int32_t(std::min<int64_t>(int64_t(n) * 65536 / step, n));
                    // A reads one past the last byte, the silence there.
                    const Bytes buf = withtail(noise(size_t(n), uint32_t(n) + s.fraction), 64);
                    Bytes want = buf;
                    forwardmodel(buf, want, n, lastb, {s.whole, s.fraction}, averaging);
                    EXPECT_EQ(firstdiff(forwardwalk(buf, n, lastb, s, averaging, piece), want), -1);
                }
}

TEST_P(InterpolationBlocksTest, BackwardAtManyFractions) {
    // Just above 0, small, about a half on both sides (Double, 11025 -> 16000), and near 1.
    const uint32_t fractions[] = {1, 100, 20000, 32767, 32768, 32769, 45154, 65000, 65535};
    for (uint32_t fraction : fractions)
        for (int32_t n : {2, 40, 1000, 40000})
            for (int32_t piece : kPieces) {
                SCOPED_TRACE(testing::Message() << "fraction " << fraction << " size " << n << " piece " << piece);
                // B's first byte where the sample grows to, n bytes at this step (B must never
                // reach the bytes A has still to read); steps near 0 grow it past what a test holds.
                const int64_t firstb = int64_t(n) * 65536 / fraction;
                if (firstb > kMostGrown) continue;
                Bytes buf = withtail(noise(size_t(n), uint32_t(n) + fraction), size_t(firstb - n + 64));
                Bytes want = buf;
                backwardmodel(buf, want, n - 1, int32_t(firstb), fraction);
                EXPECT_EQ(firstdiff(backwardwalk(buf, n - 1, int32_t(firstb), fraction, piece), want), -1);
            }
}

INSTANTIATE_TEST_SUITE_P(Code, InterpolationBlocksTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& p) {
    return std::string(p.param ? "Vector" : "Plain");
});

}  // namespace
