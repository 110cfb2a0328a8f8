// Chunks in the machine's memory and chunks shared with a chain: memory is taken before the
// swap file and counted in the figures; a chain that shares a sample's chunks costs nothing
// until one side writes, and then only that side's chunk is copied.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "pc/xms.h"
#include "store/chunkchain.h"
#include "store/state.h"
#include "support/store_fixture.h"

namespace {

constexpr int32_t kMemoryChunks = 6;

class MemoryTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The store takes three quarters of what is free.
        pc::xms_set_free_bytes(int64_t(kMemoryChunks) * kChunkBytes / 3 * 4);
        start();
    }
    void TearDown() override {
        chaintrim(chain, 0);
        StoreTest::TearDown();
    }
    static uint8_t at(int s, int32_t position) {
        int32_t remaining;
        return *chunkaccess(1, s, position, &remaining);
    }
    static void write(int s, int32_t position, uint8_t value) {
        int32_t remaining;
        *chunkaccess(1, s, position, &remaining, Access::Write) = value;
    }
    ChunkChain chain;
};

TEST_F(MemoryTest, ChunksGoToMemoryFirstThenToTheSwapFile) {
    EXPECT_EQ(store.VmSize.Memory, int64_t(kMemoryChunks) * kChunkBytes);
    EXPECT_EQ(store.VmFree.Memory, store.VmSize.Memory);
    EXPECT_EQ(store.VmFree.Total, store.VmFree.Disk + store.VmFree.Memory);
    const int s = sample(kMemoryChunks * kChunkBytes + 1, 9);
    const std::vector<int32_t>& chunks = store.SampleTable[s].Chunks;
    ASSERT_EQ(chunks.size(), size_t(kMemoryChunks) + 1);
    for (int32_t k = 0; k < kMemoryChunks; ++k)
        EXPECT_EQ(store.ChunkTable[size_t(chunks[size_t(k)])].Where, kWhereMemory) << k;
    EXPECT_EQ(store.ChunkTable[size_t(chunks.back())].Where, kWhereSwap);
    vmfreespace();
    EXPECT_EQ(store.VmFree.Memory, 0);
    // Grown past its end, a sample reads silence; freed, its memory is there again.
    EXPECT_EQ(at(s, kMemoryChunks * kChunkBytes + 1), kSilence);
    smpclear(s);
    vmfreespace();
    EXPECT_EQ(store.VmFree.Memory, store.VmSize.Memory - kChunkBytes);  // the first chunk stays the sample's
    const int t = sample(3 * kChunkBytes, 5);
    EXPECT_EQ(at(t, 2 * kChunkBytes + 7), 5);
    EXPECT_EQ(at(t, 3 * kChunkBytes), kSilence);
}

// The machine's figures are read again only when new memory is to be faulted in, and no more
// often than a quarter of a second: the stand-in machine says what it has free besides the
// store's memory.
constexpr uint64_t kLookAgainUs = 250000;

TEST_F(MemoryTest, TheShareGrowsOnceMemoryHasComeFree) {
    const int s = sample(kMemoryChunks * kChunkBytes, 9);
    pc::xms_set_free_bytes(int64_t(2 * kMemoryChunks) * kChunkBytes / 3 * 4);  // others gave memory back
    int32_t remaining;
    ASSERT_NE(chunkaccess(1, s, kMemoryChunks * kChunkBytes, &remaining), nullptr);
    EXPECT_EQ(store.ChunkTable[size_t(store.SampleTable[s].Chunks.back())].Where, kWhereSwap)
        << "not read again so soon";
    host.advance(kLookAgainUs);
    ASSERT_NE(chunkaccess(1, s, (kMemoryChunks + 4) * kChunkBytes, &remaining), nullptr);
    const std::vector<int32_t>& chunks = store.SampleTable[s].Chunks;
    ASSERT_EQ(chunks.size(), size_t(kMemoryChunks) + 5);
    for (size_t k = kMemoryChunks + 1; k < chunks.size(); ++k)
        EXPECT_EQ(store.ChunkTable[size_t(chunks[k])].Where, kWhereMemory) << k;
    vmfreespace();
    EXPECT_EQ(store.VmSize.Memory, int64_t(2 * kMemoryChunks) * kChunkBytes);
    EXPECT_EQ(store.VmFree.Memory, int64_t(2 * kMemoryChunks - kMemoryChunks - 4) * kChunkBytes);
    EXPECT_EQ(store.VmSize.Total, store.VmSize.Disk + store.VmSize.Memory);
}

TEST_F(MemoryTest, NewChunksGoToTheSwapFileOnceTheMachineHasFarLessFree) {
    vmdone();
    // The slots faulted in at once, and the window after them faulted in beside the caller.
    constexpr int32_t kBlock = 512, kWindow = 2048, kHeld = kBlock + kWindow;
    pc::xms_set_free_bytes(int64_t(2 * kHeld) * kChunkBytes / 3 * 4);
    start();
    const int s = sample((kBlock + 1) * kChunkBytes, 9);
    vmfreespace();
    EXPECT_EQ(store.VmFree.Memory, store.VmSize.Memory - int64_t(kBlock + 1) * kChunkBytes);
    // Others took nearly all the rest: three quarters of what the store could have is less
    // than it holds already, which it keeps using.
    pc::xms_set_free_bytes(int64_t(kHeld + 8) * kChunkBytes);
    host.advance(kLookAgainUs);
    int32_t remaining;
    ASSERT_NE(chunkaccess(1, s, (kHeld + 10) * kChunkBytes, &remaining), nullptr);
    const std::vector<int32_t>& chunks = store.SampleTable[s].Chunks;
    for (size_t k : {size_t(kBlock + 1), size_t(kHeld - 1)})
        EXPECT_EQ(store.ChunkTable[size_t(chunks[k])].Where, kWhereMemory) << k;
    for (size_t k : {size_t(kHeld), chunks.size() - 1})
        EXPECT_EQ(store.ChunkTable[size_t(chunks[k])].Where, kWhereSwap) << k;
    vmfreespace();
    EXPECT_EQ(store.VmSize.Memory, int64_t(kHeld) * kChunkBytes);
    EXPECT_EQ(store.VmFree.Memory, 0);
    // Memory that comes free again is taken again.
    pc::xms_set_free_bytes(int64_t(kHeld + 4 * kBlock) * kChunkBytes);
    host.advance(kLookAgainUs);
    ASSERT_NE(chunkaccess(1, s, (kHeld + 11) * kChunkBytes, &remaining), nullptr);
    EXPECT_EQ(store.ChunkTable[size_t(chunks.back())].Where, kWhereMemory);
    vmfreespace();
    const int64_t share = int64_t(kHeld + 4 * kBlock) * 3 / 4;
    EXPECT_EQ(store.VmSize.Memory, share * kChunkBytes);
    // The figures follow the machine without a chunk being made.
    pc::xms_set_free_bytes(int64_t(8 * kHeld) * kChunkBytes);
    host.advance(kLookAgainUs);
    vmfreespace();
    EXPECT_EQ(store.VmSize.Memory, int64_t(6 * kHeld) * kChunkBytes);
    const auto inmemory = std::count_if(chunks.begin(), chunks.end(),
                                        [](int32_t c) { return store.ChunkTable[size_t(c)].Where == kWhereMemory; });
    EXPECT_EQ(store.VmFree.Memory, store.VmSize.Memory - int64_t(inmemory) * kChunkBytes);
}

// What the store holds of the machine's memory: never more than its share, and once its
// highest chunks are freed, no more than the window after the highest chunk left (kept for the
// next chunks) and a few large pages more.
TEST_F(MemoryTest, TheStoreHoldsNoMoreThanItsShareAndGivesBackWhatIsFreed) {
    vmdone();
    constexpr int32_t kShare = 8192, kWindow = 2048, kPage = 128, kGiveBack = 16 * kPage;
    constexpr int64_t kFree = int64_t(kShare) * kChunkBytes / 3 * 4;
    pc::xms_set_free_bytes(kFree);
    start();
    const auto held = [] { return (kFree - pc::xms_free_bytes()) / kChunkBytes; };
    const int first = sample(kChunkBytes, 1), big = sample(5000 * kChunkBytes, 2);
    EXPECT_LE(held(), kShare);
    EXPECT_GE(held(), 5001);
    smpclear(big);
    EXPECT_LE(held(), kPage + kWindow + kGiveBack);
    EXPECT_GE(held(), 1);
    int32_t remaining;
    EXPECT_EQ(*chunkaccess(1, first, 7, &remaining), 1);
    // Taken again, the memory given back holds what is written to it.
    const int again = sample(5000 * kChunkBytes, 3);
    EXPECT_LE(held(), kShare);
    EXPECT_EQ(*chunkaccess(1, again, 4999 * kChunkBytes, &remaining), 3);
}

TEST_F(MemoryTest, ASharedChunkIsCopiedForTheSideThatWritesIt) {
    const int s = sample(3 * kChunkBytes, 1);
    const std::vector<int32_t> before = store.SampleTable[s].Chunks;
    ASSERT_TRUE(chainshare(s, kChunkBytes / 2, 2 * kChunkBytes, chain));
    ASSERT_EQ(chain.chunks, std::vector<int32_t>(before.begin(), before.end()));
    EXPECT_EQ(vmkeptbytes(), 0) << "shared, the chain costs nothing";
    // The sample writes its middle chunk: the chain keeps the old one.
    write(s, kChunkBytes + 3, 2);
    EXPECT_NE(store.SampleTable[s].Chunks[1], before[1]);
    EXPECT_EQ(chain.chunks[1], before[1]);
    EXPECT_EQ(store.SampleTable[s].Chunks[0], before[0]);
    EXPECT_EQ(store.ChunkTable[size_t(store.SampleTable[s].Chunks[0])].Next, store.SampleTable[s].Chunks[1]);
    EXPECT_EQ(vmkeptbytes(), kChunkBytes);
    int32_t remaining;
    EXPECT_EQ(*chainaccess(2, chain, kChunkBytes + 3, false, &remaining), 1);
    EXPECT_EQ(at(s, kChunkBytes + 3), 2);
    EXPECT_EQ(at(s, kChunkBytes + 4), 1) << "the copy holds the rest of the chunk";
    // The chain writes its first chunk: the sample keeps its own.
    *chainaccess(2, chain, 5, true, &remaining) = 3;
    EXPECT_EQ(at(s, 5), 1);
    EXPECT_EQ(store.SampleTable[s].Chunks[0], before[0]);
    // Given up, the chain frees only what it alone held.
    chaintrim(chain, 0);
    EXPECT_EQ(vmkeptbytes(), 0);
    EXPECT_EQ(at(s, 2 * kChunkBytes + 9), 1);
    for (int32_t c : store.SampleTable[s].Chunks) EXPECT_EQ(store.ChunkTable[size_t(c)].Holders, 1);
}

TEST_F(MemoryTest, ASpanOverMemorySlotsReachesAcrossNeighbouringChunks) {
    const int s = sample(4 * kChunkBytes, 4);
    int32_t back = 0, forward = 0;
    uint8_t* p = chunkspan(1, s, kChunkBytes + 10, 4 * kChunkBytes - 1, &back, &forward);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(back, -(kChunkBytes + 10));
    EXPECT_EQ(forward, 3 * kChunkBytes - 11);
    std::memset(p + back, 6, size_t(forward - back + 1));
    for (int32_t position : {0, 2 * kChunkBytes, 4 * kChunkBytes - 1}) EXPECT_EQ(at(s, position), 6);
}

}  // namespace
