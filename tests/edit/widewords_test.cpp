// The word loops against byte-by-byte models: every length across a word or two and its
// edges, the bytes in place and apart, with bytes that reach both ends of the clamp.
#include "edit/widewords.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes noise(size_t n, uint32_t seed) {
    std::mt19937 g(seed);
    Bytes b(n);
    for (uint8_t& x : b) x = uint8_t(g());
    return b;
}

int clamped(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

constexpr int32_t kLengths[] = {0, 1, 2, 3, 31, 33, 34, 35, 63, 64, 65, 66, 127, 129, 1000, 4099};
constexpr uint8_t kUntouched = 77;

TEST(WideWords, LookupGivesEveryByteItsMapEntry) {
    uint8_t map[256];
    const Bytes m = noise(256, 1);
    std::copy(m.begin(), m.end(), map);
    for (int32_t n : kLengths) {
        for (bool inplace : {false, true}) {
            SCOPED_TRACE(n);
            SCOPED_TRACE(inplace ? "in place" : "apart");
            const Bytes in = noise(size_t(n) + 1, uint32_t(n));
            Bytes out(size_t(n) + 1, kUntouched), bytes = in;
            lookupbytes(bytes.data(), inplace ? bytes.data() : out.data(), n, map);
            const Bytes& got = inplace ? bytes : out;
            for (int32_t i = 0; i < n; ++i) ASSERT_EQ(got[size_t(i)], map[in[size_t(i)]]) << i;
            EXPECT_EQ(got[size_t(n)], inplace ? in[size_t(n)] : kUntouched) << "past the end";
        }
    }
}

// The filters' words against their models; weight 0 stands for the mean.
TEST(WideWords, FiltersGiveTheirSums) {
    for (int weight : {0, 1, 2}) {
        for (int32_t n : kLengths) {
            for (bool inplace : {false, true}) {
                SCOPED_TRACE(weight);
                SCOPED_TRACE(n);
                SCOPED_TRACE(inplace ? "in place" : "apart");
                const Bytes in = noise(size_t(n), uint32_t(n + weight));
                Bytes out(size_t(n), kUntouched), bytes = in;
                uint8_t* const to = inplace ? bytes.data() : out.data();
                const int32_t low = weight ? differencebytes(bytes.data(), to, n, weight)
                                           : meanbytes(bytes.data(), to, n);
                const int32_t word = weight ? 32 : 64;
                const Bytes& got = inplace ? bytes : out;
                ASSERT_LE(low, n);
                if (low < n) {
                    ASSERT_GE(low, 2);
                }
                if (widewords() && n >= 2) {
                    EXPECT_LT(low - 2, word) << "words go down as far as one fits above index 2";
                }
                for (int32_t i = 0; i < low; ++i) ASSERT_EQ(got[size_t(i)], inplace ? in[size_t(i)] : kUntouched) << i;
                for (int32_t i = low; i < n; ++i) {
                    const size_t k = size_t(i);
                    const int want = weight ? clamped(in[k] - weight * (in[k - 1] - 128) + (in[k - 2] - 128))
                                            : (in[k] + in[k - 1]) / 2;
                    ASSERT_EQ(got[k], want) << i << " of " << low << ".." << n;
                }
            }
        }
    }
}

}  // namespace
