// vmput and vmget, and vmread and vmwrite between a file and a sample, against what chunkaccess
// sees: whatever mix of memory, EMS, cached, written and never written swap chunks a block
// spans, at whatever offsets; a file that ends in the middle of a chunk, and a store that runs
// out.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/xms.h"
#include "store/state.h"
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
        {0, 0, 10 * kChunkBytes},         // whole chunks, straight to the swap file
        {0, 100, 3 * kChunkBytes},        // parts at both ends through the cache
        {0, kChunkBytes - 1, 2},          // across one edge
        {3, 5000, 6 * kChunkBytes + 77},  // EMS first, then swap
        {0, 40 * kChunkBytes + 3, 1000},  // far past the end: the sample grows silent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        start(c.ems);
        int s = sample(2 * kChunkBytes + 9, 50);  // cached, dirty chunks under part of the block
        std::vector<uint8_t> in = pattern(c.n, c.at);
        ASSERT_EQ(vmput(s, c.at, in.data(), c.n), c.n);
        int32_t end = c.at + c.n;
        for (int32_t at :
             {0, c.at - 1, c.at, c.at + c.n / 2, end - 1, end, (end / kChunkBytes + 1) * kChunkBytes - 1}) {
            if (at < 0) continue;
            uint8_t want = at >= c.at && at < end ? in[size_t(at - c.at)] : at < 2 * kChunkBytes + 9 ? 50 : kSilence;
            EXPECT_EQ(byteat(s, at, 2), want) << at;
        }
        std::vector<uint8_t> out(size_t(c.n) + 2);
        ASSERT_EQ(vmget(s, c.at - 1 < 0 ? 0 : c.at - 1, out.data(), c.n + 2), c.n + 2);
        std::vector<uint8_t> middle(out.begin() + (c.at > 0 ? 1 : 0), out.begin() + (c.at > 0 ? 1 : 0) + c.n);
        EXPECT_EQ(middle, in);
        vmdone();
        for (SampleSlot& slot : store.SampleTable) slot = SampleSlot{};
    }
}

TEST_F(Blocks, NeverWrittenChunksReadAsSilenceWhateverTheSlotHeld) {
    start();
    int s = sample(0);
    std::vector<uint8_t> in = pattern(4 * kChunkBytes, 1);
    vmput(s, 0, in.data(), int32_t(in.size()));
    store.SampleTable[s].Size = 0;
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
    const std::vector<int32_t>& index = store.SampleTable[s].Chunks;
    std::vector<int32_t> chain;
    for (int32_t c = store.SampleTable[s].FChunk; c >= 0; c = store.ChunkTable[size_t(c)].Next) chain.push_back(c);
    EXPECT_EQ(chain, index);
    store.SampleTable[s].Size = 3 * kChunkBytes + 1;
    vmtrim(s);
    EXPECT_EQ(chainlength(s), 4);
    EXPECT_EQ(index.size(), 4u);
    EXPECT_EQ(store.ChunkTable[size_t(index.back())].Next, -1);
}

struct FileCase {
    const char* name;
    int ems = 0;
    long long memory = 0;
    int32_t at = 0, n = 0;
};

const FileCase kFileCases[] = {
    {"swap, whole chunks", 0, 0, 0, 10 * kChunkBytes},
    {"swap, parts at both ends", 0, 0, 100, 3 * kChunkBytes},
    {"swap, across one edge", 0, 0, kChunkBytes - 1, 2},
    {"EMS then swap", 3, 0, 5000, 6 * kChunkBytes + 77},
    {"memory then swap", 0, 4 * kChunkBytes, 5000, 6 * kChunkBytes + 77},
    {"memory, far past the end", 0, 64 * kChunkBytes, 40 * kChunkBytes + 3, 1000},
};

TEST_F(Blocks, ReadAndWriteMatchTheBytesAtAnyOffset) {
    for (const FileCase& c : kFileCases) {
        SCOPED_TRACE(c.name);
        pc::xms_set_free_bytes(c.memory / 3 * 4);
        start(c.ems);
        const int s = sample(2 * kChunkBytes + 9, 50);  // cached, dirty chunks under part of the block
        const std::vector<uint8_t> in = pattern(c.n, c.at);
        const std::string from = home.path() + "/in.raw", to = home.path() + "/out.raw";
        std::ofstream(from, std::ios::binary).write(reinterpret_cast<const char*>(in.data()), c.n);
        int h = pc::dos_open(from, pc::OpenMode::Read);
        ASSERT_GE(h, 0);
        EXPECT_EQ(vmread(s, c.at, h, c.n + 10), c.n) << "the file's end";
        pc::dos_close(h);
        const int32_t end = c.at + c.n;
        for (int32_t at :
             {0, c.at - 1, c.at, c.at + c.n / 2, end - 1, end, (end / kChunkBytes + 1) * kChunkBytes - 1}) {
            if (at < 0) continue;
            uint8_t want = at >= c.at && at < end ? in[size_t(at - c.at)] : at < 2 * kChunkBytes + 9 ? 50 : kSilence;
            EXPECT_EQ(byteat(s, at, 2), want) << at;
        }
        h = pc::dos_create(to, false);
        ASSERT_GE(h, 0);
        EXPECT_EQ(vmwrite(s, c.at, h, c.n), c.n);
        pc::dos_close(h);
        std::ifstream back(to, std::ios::binary);
        EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(back), {}), in);
        vmdone();
        for (SampleSlot& slot : store.SampleTable) slot = SampleSlot{};
    }
}

// Chunks a block grows the sample by are not filled with silence before the block's bytes go
// in: what the block leaves of them (before its position, after a file that ends early) must
// still read as silence, not as what a freed memory slot or EMS page held before.
TEST_F(Blocks, ReusedMemoryReadsAsSilenceAroundWhatABlockFills) {
    const std::vector<uint8_t> in = pattern(kChunkBytes + 300, 4);
    for (int ems : {0, 8}) {
        for (bool fromfile : {false, true}) {
            SCOPED_TRACE(std::string(ems ? "EMS" : "memory") + (fromfile ? ", from a file" : ", from memory"));
            pc::xms_set_free_bytes(ems ? 0 : 8 * kChunkBytes / 3 * 4);
            start(ems);
            const int old = sample(6 * kChunkBytes, 77);
            smpremove(old);  // its slots or pages free again, the bytes still in them
            const int s = sample(kChunkBytes / 2, 50);
            const int32_t at = 2 * kChunkBytes + 5;  // past the sample's one chunk
            if (fromfile) {
                const std::string from = home.path() + "/in.raw";
                std::ofstream(from, std::ios::binary).write(reinterpret_cast<const char*>(in.data()), long(in.size()));
                const int h = pc::dos_open(from, pc::OpenMode::Read);
                EXPECT_EQ(vmread(s, at, h, 2 * kChunkBytes), int32_t(in.size())) << "the file ends mid-chunk";
                pc::dos_close(h);
            } else {
                EXPECT_EQ(vmput(s, at, in.data(), int32_t(in.size())), int32_t(in.size()));
            }
            const int32_t end = at + int32_t(in.size());
            for (int32_t p : {kChunkBytes / 2, kChunkBytes, 2 * kChunkBytes, at - 1, end, 4 * kChunkBytes - 1})
                EXPECT_EQ(byteat(s, p), p < kChunkBytes / 2 ? 50 : kSilence) << p;
            EXPECT_EQ(byteat(s, at), in[0]);
            EXPECT_EQ(byteat(s, end - 1), in.back());
            vmdone();
            for (SampleSlot& slot : store.SampleTable) slot = SampleSlot{};
        }
    }
}

TEST_F(Blocks, NeverWrittenSwapChunksWriteSilence) {
    start();
    const int s = sample(0);
    int32_t remaining;
    ASSERT_NE(chunkaccess(1, s, 4 * kChunkBytes - 1, &remaining), nullptr);  // grown, never written
    const std::string to = home.path() + "/out.raw";
    int h = pc::dos_create(to, false);
    EXPECT_EQ(vmwrite(s, kChunkBytes, h, 3 * kChunkBytes), 3 * kChunkBytes);
    pc::dos_close(h);
    std::ifstream back(to, std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(back), {}),
              std::vector<uint8_t>(3 * kChunkBytes, kSilence));
}

TEST_F(Blocks, AFullStoreReadsWhatFitsAndLeavesTheFileThere) {
    pc::dos_set_free_bytes(kMinSwapFree + 1 + 2 * kChunkBytes);  // three chunks
    start();
    const int s = sample(0);
    const std::vector<uint8_t> in = pattern(5 * kChunkBytes, 2);
    const std::string from = home.path() + "/in.raw";
    std::ofstream(from, std::ios::binary).write(reinterpret_cast<const char*>(in.data()), long(in.size()));
    int h = pc::dos_open(from, pc::OpenMode::Read);
    EXPECT_EQ(vmread(s, 10, h, int32_t(in.size())), 3 * kChunkBytes - 10);
    EXPECT_EQ(pc::dos_seek(h, 0, 1), 3 * kChunkBytes - 10) << "the file stands after the bytes stored";
    pc::dos_close(h);
    EXPECT_EQ(byteat(s, 3 * kChunkBytes - 1), in[3 * kChunkBytes - 11]);
}

}  // namespace
