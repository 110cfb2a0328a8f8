// The block coder against the code one sample at a time: the decoder from any code on, in the
// CPU's words and in the plain loop, from running values near every edge (the 16-bit wrap, the
// clamp); the encoder for every byte from every running value it can hold, and for sounds of
// many lengths around its lanes, whole or in pieces.
#include "files/packcode.h"

#include <gtest/gtest.h>

#include <vector>

#include "packed_model.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes noise(size_t n, uint32_t x) {
    Bytes b(n);
    for (uint8_t& c : b) {
        x = x * 1103515245u + 12345u;
        c = uint8_t(x >> 24);
    }
    return b;
}

class PackCodeTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { allowpackwords(GetParam()); }
    void TearDown() override { allowpackwords(true); }
};

TEST_P(PackCodeTest, UnpackGivesTheModelsSamplesFromAnyCode) {
    Bytes packed = noise(300, 5);
    for (size_t i = 100; i < 140; ++i) packed[i] = 0x77;  // climbs of +45 a code
    for (size_t i = 140; i < 180; ++i) packed[i] = 0xFF;  // and falls
    for (int16_t start :
         {int16_t(128), int16_t(0), int16_t(-3), int16_t(258), int16_t(32767 - 50), int16_t(-32768 + 50)}) {
        for (int32_t first = 0; first < 40; ++first) {
            for (int32_t count : {0, 1, 2, 3, 31, 32, 33, 63, 64, 65, 97, 500 - first}) {
                SCOPED_TRACE(testing::Message() << start << " from " << first << " for " << count);
                Bytes want(size_t(count), 0), got(size_t(count) + 1, 0xEE);
                int16_t model = start, running = start;
                for (int32_t i = 0; i < count; ++i) {
                    const int32_t at = first + i;
                    want[size_t(i)] = packedmodel::decode(
                        model, at % 2 ? packed[size_t(at / 2)] >> 4 : packed[size_t(at / 2)]);
                }
                unpackcodes(packed.data(), first, count, got.data(), running);
                EXPECT_EQ(running, model);
                EXPECT_EQ(got[size_t(count)], 0xEE);  // nothing past the count
                got.pop_back();
                ASSERT_EQ(got, want);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Words, PackCodeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Words" : "Plain"; });

// The encoder reaches at most 20 past either end of the bytes.
TEST(PackCode, EveryByteFromEveryRunningValue) {
    for (int r = -20; r <= 275; ++r) {
        for (int b = 0; b < 256; ++b) {
            int16_t model = int16_t(r), running = int16_t(r);
            const uint8_t in = uint8_t(b);
            uint8_t out = 0;
            packcodes(&in, 1, &out, running);
            ASSERT_EQ(out, packedmodel::encode(model, in)) << r << " " << b;
            ASSERT_EQ(running, model);
        }
    }
}

TEST(PackCode, PackGivesTheModelsCodes) {
    const size_t longest = 3 * 16384 + 4097;
    struct Sound {
        const char* name;
        Bytes bytes;
    };
    Bytes swing(longest), runs, steps(longest);
    for (size_t i = 0; i < longest; ++i) swing[i] = (i / 3) % 2 ? 255 : 0;
    const Bytes lengths = noise(longest, 17), values = noise(longest, 19);
    for (size_t i = 0; runs.size() < longest; ++i) runs.insert(runs.end(), 1 + lengths[i] % 100, values[i]);
    runs.resize(longest);
    int v = 128;
    for (size_t i = 0; i < longest; ++i) {
        v = std::clamp(v + int(lengths[i] % 41) - 20, 0, 255);
        steps[i] = uint8_t(v);
    }
    const Sound sounds[] = {{"noise", noise(longest, 3)},
                            {"swing", swing},
                            {"runs", runs},
                            {"steps", steps},
                            {"silence", Bytes(longest, 128)}};
    for (const Sound& sound : sounds) {
        for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(7), size_t(64), size_t(2047), size_t(2049),
                         size_t(16383), size_t(16384), size_t(16385), longest - 1, longest}) {
            for (int16_t start : {int16_t(128), int16_t(-20), int16_t(275)}) {
                SCOPED_TRACE(testing::Message() << sound.name << " " << n << " from " << start);
                Bytes want((n + 1) / 2, 0);
                int16_t model = start;
                for (size_t i = 0; i < n; ++i)
                    want[i / 2] |= uint8_t(packedmodel::encode(model, sound.bytes[i]) << (i % 2 ? 4 : 0));
                Bytes got((n + 1) / 2 + 1, 0xEE);
                int16_t running = start;
                packcodes(sound.bytes.data(), int32_t(n), got.data(), running);
                EXPECT_EQ(got.back(), 0xEE);
                got.pop_back();
                ASSERT_EQ(got, want);
                EXPECT_EQ(running, model);
                // In pieces, the running value carried from one to the next.
                Bytes pieces((n + 1) / 2);
                running = start;
                for (size_t at = 0; at < n;) {
                    const size_t piece = std::min(n - at, size_t(2 * (at % 5000) + 2));
                    packcodes(sound.bytes.data() + at, int32_t(piece), pieces.data() + at / 2, running);
                    at += piece;
                }
                EXPECT_EQ(pieces, want);
                EXPECT_EQ(running, model);
            }
        }
    }
}

}  // namespace
