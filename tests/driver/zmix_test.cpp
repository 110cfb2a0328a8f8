#include <gtest/gtest.h>

#include <vector>

#include "driver/driver.h"
#include "driver/state.h"

namespace {

class ZmixTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetdriver();
        zstate.zbuffer = ring.data();
        for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i);
    }
    std::vector<uint8_t> ring = std::vector<uint8_t>(kDmaBufferBytes, 0x80);
    std::vector<uint8_t> source = std::vector<uint8_t>(1000);
};

TEST_F(ZmixTest, StoresDcountPlusOneBytes) {
    zmixcopy(ring.data() + 10, source.data(), 99, 1000);
    EXPECT_EQ(zstate.zwritten, 100);
    EXPECT_EQ(zstate.zconsumed, 100);
    EXPECT_EQ(ring[9], 0x80);
    EXPECT_EQ(ring[10], 0);
    EXPECT_EQ(ring[109], 99);
    EXPECT_EQ(ring[110], 0x80);
}

TEST_F(ZmixTest, StopsWhenTheSourceRunsOut) {
    zmixcopy(ring.data(), source.data(), 99, 40);
    EXPECT_EQ(zstate.zwritten, 40);
    EXPECT_EQ(zstate.zconsumed, 40);
    zmixcopy(ring.data(), source.data(), 99, 0);
    EXPECT_EQ(zstate.zwritten, 0);
}

TEST_F(ZmixTest, WrapsAroundTheRing) {
    zmixcopy(ring.data() + 16380, source.data(), 9, 1000);
    EXPECT_EQ(ring[16383], 3);
    EXPECT_EQ(ring[0], 4);
    EXPECT_EQ(ring[5], 9);
    EXPECT_EQ(ring[6], 0x80);
}

TEST_F(ZmixTest, FractionCarriesAcrossCallsAndIntoFill) {
    zstate.zstep = 0x18000;                         // 1.5
    zmixcopy(ring.data(), source.data(), 3, 1000);  // positions 0 1 3 4
    EXPECT_EQ(std::vector<uint8_t>(ring.begin(), ring.begin() + 4), (std::vector<uint8_t>{0, 1, 3, 4}));
    EXPECT_EQ(zstate.zconsumed, 6);
    EXPECT_EQ(zstate.zstepacc, 0);
    zmixcopy(ring.data() + 4, source.data() + 6, 0, 1000);  // one byte: position 6, half a step owed
    EXPECT_EQ(zstate.zstepacc, 0x8000);
    EXPECT_EQ(zstate.zconsumed, 1);
    zmixfill(ring.data() + 5, 0x42, 0, 16384);
    EXPECT_EQ(zstate.zconsumed, 2);  // the carry from the copy completes here
    EXPECT_EQ(ring[5], 0x42);
}

TEST_F(ZmixTest, SlowStepRepeatsBytes) {
    zstate.zstep = 0x8000;  // 0.5
    zmixcopy(ring.data(), source.data(), 5, 1000);
    EXPECT_EQ(std::vector<uint8_t>(ring.begin(), ring.begin() + 6), (std::vector<uint8_t>{0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(zstate.zconsumed, 3);
}

}  // namespace
