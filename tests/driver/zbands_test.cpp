#include <gtest/gtest.h>

#include <vector>

#include "driver/driver.h"
#include "driver/state.h"

namespace {

class ZbandsTest : public ::testing::Test {
protected:
    void SetUp() override { resetdriver(); }
    // A square wave of the given period: the first half 0xFE, the second 0x00.
    void square(int period) {
        for (size_t i = 0; i < ring.size(); ++i) ring[i] = int(i % size_t(period)) < period / 2 ? 0xFE : 0x00;
    }
    std::vector<uint8_t> ring = std::vector<uint8_t>(kDmaBufferBytes, 0x80);
};

TEST_F(ZbandsTest, SilenceGivesNothing) {
    for (int32_t p : {0, 5000, 16383}) {
        zbands(ring.data(), p);
        for (int b = 0; b < 8; ++b) EXPECT_EQ(zstate.zpeaks[b], 0) << b << " at " << p;
    }
}

// Band b measures a square wave of period 2 D at full scale and leaves its neighbours at 0.
TEST_F(ZbandsTest, SquareWaveOfPeriodTwiceTheStrideFillsItsBand) {
    const int strides[7] = {64, 32, 16, 8, 4, 2, 1};
    for (int b = 0; b < 7; ++b) {
        resetdriver();
        square(2 * strides[b]);
        zbands(ring.data(), 9000);
        EXPECT_EQ(zstate.zpeaks[b], 254) << "band " << b;
        if (b > 0) {
            EXPECT_EQ(zstate.zpeaks[b - 1], 0) << "band " << b - 1 << " for " << b;
        }
        if (b < 6) {
            EXPECT_EQ(zstate.zpeaks[b + 1], 0) << "band " << b + 1 << " for " << b;
        }
        EXPECT_EQ(zstate.zpeaks[7], 0);
    }
}

TEST_F(ZbandsTest, PeriodFourGivesBandFiveOnly) {
    square(4);
    zbands(ring.data(), 1234);
    EXPECT_EQ(zstate.zpeaks[5], 254);
    EXPECT_EQ(zstate.zpeaks[4], 0);
    EXPECT_EQ(zstate.zpeaks[6], 0);
}

TEST_F(ZbandsTest, WindowsWrapBackPastTheRingStart) {
    square(4);
    // The ring's length is a multiple of the period, so the wave runs on across the wrap.
    for (int32_t p : {0, 3, 100, 16383 + 16384}) {
        resetdriver();
        zbands(ring.data(), p);
        EXPECT_EQ(zstate.zpeaks[5], 254) << p;
        EXPECT_EQ(zstate.zpeaks[6], 0) << p;
    }
}

TEST_F(ZbandsTest, OnlyTheWindowsBehindTheGivenOffsetCount) {
    // Band 6 reads p back to p - 224 - 31 - 63: a loud stretch beyond that is not seen.
    for (size_t i = 2000; i < 2200; ++i) ring[i] = i % 2 ? 0xFE : 0x00;
    zbands(ring.data(), 1000);
    EXPECT_EQ(zstate.zpeaks[6], 0);
    zbands(ring.data(), 2300);
    EXPECT_GT(zstate.zpeaks[6], 0);
}

TEST_F(ZbandsTest, PeaksOnlyRise) {
    zstate.zpeaks[5] = 200;
    zstate.zpeaks[2] = 100;
    zbands(ring.data(), 500);
    EXPECT_EQ(zstate.zpeaks[5], 200);
    EXPECT_EQ(zstate.zpeaks[2], 100);
}

}  // namespace
