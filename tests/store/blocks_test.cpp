// vmput and vmget against what chunkaccess sees: whatever mix of EMS, cached, written and
// never written swap chunks a block spans, at whatever offsets.
#include <vector>

#include "store/vm_private.h"
#include "support/store_fixture.h"

namespace {

using Blocks = StoreTest;

std::vector<uint8_t> pattern(int32_t n, int seed) {
    std::vector<uint8_t> b(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) b[size_t(i)] = uint8_t(i * 7 + seed + i / 251);
    return b;
}

TEST_F(Blocks, PutAndGetMatchTheRunsAtAnyOffset) {
    struct Case {
        int ems;
        int32_t at, n;
    } cases[] = {
        {0, 0, 10 * kChunkBytes},           // whole chunks, straight to the swap file
        {0, 100, 3 * kChunkBytes},          // parts at both ends through the cache
        {0, kChunkBytes - 1, 2},            // across one edge
        {3, 5000, 6 * kChunkBytes + 77},    // EMS first, then swap
        {0, 40 * kChunkBytes + 3, 1000},    // far past the end: the sample grows silent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        start(c.ems);
        int s = sample(2 * kChunkBytes + 9, 50);  // cached, dirty chunks under part of the block
        std::vector<uint8_t> in = pattern(c.n, c.at);
        ASSERT_EQ(vmput(s, c.at, in.data(), c.n), c.n);
        int32_t end = c.at + c.n;
        for (int32_t at : {0, c.at - 1, c.at, c.at + c.n / 2, end - 1, end, (end / kChunkBytes + 1) * kChunkBytes - 1}) {
            if (at < 0) continue;
            uint8_t want = at >= c.at && at < end ? in[size_t(at - c.at)] : at < 2 * kChunkBytes + 9 ? 50 : kSilence;
            EXPECT_EQ(byteat(s, at, 2), want) << at;
        }
        std::vector<uint8_t> out(size_t(c.n) + 2);
        ASSERT_EQ(vmget(s, c.at - 1 < 0 ? 0 : c.at - 1, out.data(), c.n + 2), c.n + 2);
        std::vector<uint8_t> middle(out.begin() + (c.at > 0 ? 1 : 0), out.begin() + (c.at > 0 ? 1 : 0) + c.n);
        EXPECT_EQ(middle, in);
        vmdone();
        for (SampleSlot& slot : SampleTable) slot = SampleSlot{};
    }
}

TEST_F(Blocks, NeverWrittenChunksReadAsSilenceWhateverTheSlotHeld) {
    start();
    int s = sample(0);
    std::vector<uint8_t> in = pattern(4 * kChunkBytes, 1);
    vmput(s, 0, in.data(), int32_t(in.size()));
    SampleTable[s].Size = 0;
    vmtrim(s);  // slots 1..3 free, with the old bytes still in the file
    std::vector<uint8_t> out(3 * kChunkBytes);
    ASSERT_EQ(vmget(s, kChunkBytes, out.data(), int32_t(out.size())), int32_t(out.size()));
    EXPECT_EQ(out, std::vector<uint8_t>(out.size(), kSilence));
}

TEST_F(Blocks, AFullStoreMovesWhatFitsAndNoMore) {
    pc::dos_set_free_bytes(kMinSwapFree + 1 + 2 * kChunkBytes);  // three chunks
    start();
    int s = sample(0);
    std::vector<uint8_t> in = pattern(5 * kChunkBytes, 2);
    EXPECT_EQ(vmput(s, 10, in.data(), int32_t(in.size())), 3 * kChunkBytes - 10);
    EXPECT_EQ(byteat(s, 3 * kChunkBytes - 1), in[3 * kChunkBytes - 11]);
    std::vector<uint8_t> out(in.size());
    EXPECT_EQ(vmget(s, 0, out.data(), int32_t(out.size())), 3 * kChunkBytes);
    EXPECT_EQ(vmput(s, kMaxSampleBytes - 1, in.data(), 5), 0) << "no chunk for it";
    EXPECT_EQ(vmput(s, -1, in.data(), 5), 0);
}

TEST_F(Blocks, KeepTheChainAndTheIndexAlike) {
    start(2);
    int s = sample(0);
    std::vector<uint8_t> in = pattern(7 * kChunkBytes, 3);
    vmput(s, 0, in.data(), int32_t(in.size()));
    const std::vector<int32_t>& index = SampleTable[s].Chunks;
    std::vector<int32_t> chain;
    for (int32_t c = SampleTable[s].FChunk; c >= 0; c = ChunkTable[size_t(c)].Next) chain.push_back(c);
    EXPECT_EQ(chain, index);
    SampleTable[s].Size = 3 * kChunkBytes + 1;
    vmtrim(s);
    EXPECT_EQ(chainlength(s), 4);
    EXPECT_EQ(index.size(), 4u);
    EXPECT_EQ(ChunkTable[size_t(index.back())].Next, -1);
}

}  // namespace
