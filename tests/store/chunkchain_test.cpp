// Chains of chunks outside the sample table: they grow and shrink by whole chunks, hold their
// bytes across chunk edges, count in the free figures, and never half-grow.
#include <gtest/gtest.h>

#include "store/chunkchain.h"
#include "support/store_fixture.h"

namespace {

class ChunkChainTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        start();
        ASSERT_TRUE(smpclip());
    }
    void TearDown() override {
        chaintrim(chain, 0);
        StoreTest::TearDown();
    }
    ChunkChain chain;
};

TEST_F(ChunkChainTest, HoldsItsBytesAcrossChunkEdgesAndCountsInTheFreeFigures) {
    const int64_t free = vmfreespace();
    const int32_t n = 2 * kChunkBytes + 5;
    ASSERT_TRUE(chainreserve(chain, n));
    EXPECT_EQ(chain.capacity(), 3 * kChunkBytes);
    EXPECT_EQ(vmfreespace(), free - 3 * kChunkBytes);
    for (int32_t at = 0; at < n; ++at) {
        int32_t remaining;
        uint8_t* p = chainaccess(1, chain, at, true, &remaining);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(remaining, kChunkBytes - at % kChunkBytes);
        *p = uint8_t(at * 13);
    }
    // A sample's chunks come and go between, and the cache serves them all.
    const int s = sample(5 * kChunkBytes, 7);
    for (int32_t at = 0; at < n; ++at) {
        int32_t remaining;
        const uint8_t* p = chainaccess(2, chain, at, false, &remaining);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(*p, uint8_t(at * 13)) << at;
    }
    EXPECT_EQ(byteat(s, 3 * kChunkBytes), 7);
    chaintrim(chain, kChunkBytes);
    EXPECT_EQ(chain.capacity(), kChunkBytes);
    int32_t remaining;
    EXPECT_EQ(chainaccess(1, chain, kChunkBytes, false, &remaining), nullptr);
    chaintrim(chain, 0);
    smpremove(s);
    EXPECT_EQ(vmfreespace(), free);
}

TEST_F(ChunkChainTest, AStoreThatRunsOutLeavesTheChainAsItWas) {
    ASSERT_TRUE(chainreserve(chain, kChunkBytes));
    // Room for a few chunks more on the disk, not for ten.
    pc::dos_set_free_bytes(kMinSwapFree + 4 * kChunkBytes);
    const int64_t free = vmfreespace();
    EXPECT_FALSE(chainreserve(chain, 11 * kChunkBytes));
    EXPECT_EQ(chain.capacity(), kChunkBytes);
    EXPECT_EQ(vmfreespace(), free);
}

TEST_F(ChunkChainTest, TradingWholeChunksExchangesTheirBytesWithoutMovingThem) {
    const int s = sample(4 * kChunkBytes, 7);
    ASSERT_TRUE(chainreserve(chain, 2 * kChunkBytes));
    for (int32_t at = 0; at < 2 * kChunkBytes; at += kChunkBytes) {
        int32_t remaining;
        uint8_t* p = chainaccess(1, chain, at, true, &remaining);
        ASSERT_NE(p, nullptr);
        std::memset(p, 9, size_t(remaining));
    }
    const int64_t free = vmfreespace();
    // Past the sample's end: refused whole.
    EXPECT_FALSE(chaintrade(s, 3, 2, chain, 0));
    EXPECT_EQ(byteat(s, 3 * kChunkBytes), 7);
    ASSERT_TRUE(chaintrade(s, 1, 2, chain, 0));
    EXPECT_EQ(chainlength(s), 4);
    EXPECT_EQ(vmfreespace(), free);
    for (int32_t at : {0, kChunkBytes - 1, 3 * kChunkBytes, 4 * kChunkBytes - 1}) EXPECT_EQ(byteat(s, at), 7) << at;
    for (int32_t at : {kChunkBytes, 2 * kChunkBytes, 3 * kChunkBytes - 1}) EXPECT_EQ(byteat(s, at), 9) << at;
    for (int32_t at : {0, 2 * kChunkBytes - 1}) {
        int32_t remaining;
        EXPECT_EQ(*chainaccess(2, chain, at, false, &remaining), 7) << at;
    }
}

}  // namespace
