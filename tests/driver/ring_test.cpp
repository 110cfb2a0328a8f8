// What the sound engine sets in the driver's state: the ring started over, the write position
// moving round it, the spectrum's peaks falling.
#include <gtest/gtest.h>

#include <vector>

#include "driver/driver.h"
#include "driver/state.h"

namespace {

class RingTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetdriver();
        zusering(ring.data());
    }
    std::vector<uint8_t> ring = std::vector<uint8_t>(kDmaBufferBytes, 0x11);
};

TEST_F(RingTest, UsingARingSilencesIt) {
    EXPECT_EQ(zstate.zbuffer, ring.data());
    for (uint8_t b : ring) ASSERT_EQ(b, kRingSilence);
}

TEST_F(RingTest, RestartSilencesTheRingAndStartsThePositionsOver) {
    zstate.zfree = 900, zstate.zdmapos = 1234, zstate.zwritepos = 77;
    ring[5] = ring[16383] = 0;
    zringrestart(4000);
    EXPECT_EQ(zstate.zfree, 0);
    EXPECT_EQ(zstate.zdmapos, 0);
    EXPECT_EQ(zstate.zwritepos, 4000);
    EXPECT_EQ(ring[5], kRingSilence);
    EXPECT_EQ(ring[16383], kRingSilence);
}

TEST_F(RingTest, TheWritePositionWrapsAtTheRingsEnd) {
    struct Case {
        uint16_t from, count, to;
    };
    for (Case c : {Case{0, 100, 100}, Case{16300, 84, 0}, Case{16300, 100, 16}, Case{5, 16384, 5}}) {
        zstate.zwritepos = c.from;
        zadvance(c.count);
        EXPECT_EQ(zstate.zwritepos, c.to) << c.from << " + " << c.count;
    }
}

TEST_F(RingTest, PeaksFallByTheStepAndStopAtNothing) {
    const uint8_t before[8] = {0, 5, 16, 17, 200, 255, 15, 32};
    const uint8_t after[8] = {0, 0, 0, 1, 184, 239, 0, 16};
    for (int b = 0; b < 8; ++b) zstate.zpeaks[b] = before[b];
    zlowerpeaks(16);
    for (int b = 0; b < 8; ++b) EXPECT_EQ(zstate.zpeaks[b], after[b]) << "band " << b;
    zlowerpeaks(255);
    for (int b = 0; b < 8; ++b) EXPECT_EQ(zstate.zpeaks[b], 0) << "band " << b;
}

}  // namespace
