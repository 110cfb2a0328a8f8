// chunkspan against what chunkaccess sees: a swap chunk outside the cache is reached in place
// with its neighbours in the file, within its group; cached and EMS chunks, blank ones read and
// slots out of order keep the one-chunk window; bytes written either way read back the other way.
#include <vector>

#include "store/state.h"
#include "store/vm_private.h"
#include "support/store_fixture.h"

namespace {

using Span = StoreTest;

constexpr int32_t kChunks = int32_t(kSpanChunks) + 6;  // a whole group and part of the next

std::vector<uint8_t> pattern(int32_t n) {
    std::vector<uint8_t> b(size_t(n), 0);
    for (int32_t i = 0; i < n; ++i) b[size_t(i)] = uint8_t(i * 13 + i / 997);
    return b;
}

void flushcache() {
    for (int b = 0; b < kCacheBuffers; ++b) ASSERT_TRUE(cacheflush(b));
}

// A sample of whole chunks in the swap file, none of them cached.
int uncached(int32_t chunks, const std::vector<uint8_t>& bytes) {
    int s = smpnew();
    EXPECT_EQ(vmput(s, 0, bytes.data(), chunks * kChunkBytes), chunks * kChunkBytes);
    store.SampleTable[s].Size = chunks * kChunkBytes;
    flushcache();  // the first chunk, which the new sample took through the cache
    return s;
}

struct Reach {
    int32_t back, forward;
};

Reach spanat(int s, int32_t position, uint8_t** p) {
    Reach r{1, -1};
    *p = chunkspan(1, s, position, kMaxSampleBytes - 1, &r.back, &r.forward, Access::Write);
    return r;
}

TEST_F(Span, ReachesTheNeighbouringSlotsOfItsGroupInPlace) {
    start();
    std::vector<uint8_t> bytes = pattern(kChunks * kChunkBytes);
    int s = uncached(kChunks, bytes);
    const int32_t group = int32_t(kSpanChunks) * kChunkBytes;
    struct Case {
        int32_t position, back, forward;
    } cases[] = {
        {0, 0, group - 1},
        {5 * kChunkBytes + 10, -(5 * kChunkBytes + 10), group - 5 * kChunkBytes - 11},
        {group - 1, -(group - 1), 0},
        {group + kChunkBytes, -(group + kChunkBytes) + group, 5 * kChunkBytes - 1},
        {kChunks * kChunkBytes - 1, -(6 * kChunkBytes - 1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        uint8_t* p;
        Reach r = spanat(s, c.position, &p);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(r.back, c.back);
        EXPECT_EQ(r.forward, c.forward);
        for (int32_t i : {r.back, 0, r.forward}) EXPECT_EQ(p[i], bytes[size_t(c.position + i)]) << i;
        uint8_t& low = bytes[size_t(c.position + r.back)];
        uint8_t& high = bytes[size_t(c.position + r.forward)];
        p[r.back] = low = uint8_t(~low);
        p[r.forward] = high = uint8_t(high + 1);
        EXPECT_EQ(byteat(s, c.position + r.back), low);
        EXPECT_EQ(byteat(s, c.position + r.forward), high);
        flushcache();  // the chunks just read back to the spans
    }
}

TEST_F(Span, ACachedChunkKeepsTheOneChunkWindowAndEndsTheSpansBesideIt) {
    start();
    const std::vector<uint8_t> bytes = pattern(8 * kChunkBytes);
    int s = uncached(8, bytes);
    EXPECT_EQ(byteat(s, 5 * kChunkBytes + 1), bytes[size_t(5 * kChunkBytes + 1)]);
    uint8_t* p;
    Reach r = spanat(s, 4 * kChunkBytes + 7, &p);
    EXPECT_EQ(r.back, -(4 * kChunkBytes + 7));
    EXPECT_EQ(r.forward, kChunkBytes - 8);
    r = spanat(s, 6 * kChunkBytes, &p);
    EXPECT_EQ(r.back, 0);
    EXPECT_EQ(r.forward, 2 * kChunkBytes - 1);
    r = spanat(s, 5 * kChunkBytes + 2, &p);
    EXPECT_EQ(r.back, -2);
    EXPECT_EQ(r.forward, kChunkBytes - 3);
    *p = 99;
    EXPECT_TRUE(store.ChunkTable[size_t(store.SampleTable[s].Chunks[5])].Flags & kChunkDirty);
    EXPECT_EQ(byteat(s, 5 * kChunkBytes + 2, 2), 99);
}

// Blank chunks reached for reading keep it too; on a span's way for writing they are given
// their silence on the file first, and join the span.
TEST_F(Span, EmsAndBlankChunksKeepTheOneChunkWindow) {
    start(2);
    const std::vector<uint8_t> bytes = pattern(4 * kChunkBytes);
    int s = uncached(4, bytes);  // two chunks in EMS, two in the swap file
    uint8_t* p;
    Reach r = spanat(s, kChunkBytes + 2, &p);
    EXPECT_EQ(r.back, -2);
    EXPECT_EQ(r.forward, kChunkBytes - 3);
    EXPECT_EQ(*p, bytes[size_t(kChunkBytes + 2)]);
    r = spanat(s, 2 * kChunkBytes, &p);
    EXPECT_EQ(r.back, 0);
    EXPECT_EQ(r.forward, 2 * kChunkBytes - 1);
    r = spanat(s, 7 * kChunkBytes + 3, &p);  // grows the sample by blank chunks
    EXPECT_EQ(r.back, -3);
    EXPECT_EQ(*p, kSilence);
    flushcache();
    p = chunkspan(1, s, 5 * kChunkBytes + 1, 6 * kChunkBytes, &r.back, &r.forward, Access::Read);
    EXPECT_EQ(r.back, -1);
    EXPECT_EQ(r.forward, kChunkBytes - 2);
    EXPECT_EQ(*p, kSilence);
    flushcache();
    r = spanat(s, 4 * kChunkBytes, &p);
    EXPECT_EQ(r.back, -2 * kChunkBytes);
    EXPECT_EQ(r.forward, 4 * kChunkBytes - 1);
    for (int32_t i = 0; i < 4 * kChunkBytes; i += kChunkBytes / 2) EXPECT_EQ(p[i], kSilence) << i;
    EXPECT_EQ(p[-1], bytes[size_t(4 * kChunkBytes - 1)]);
}

TEST_F(Span, NearlyFullDiskKeepsTheOneChunkWindow) {
    pc::dos_set_free_bytes(kMinSwapFree + 40 * int64_t(kSpanChunks) * kChunkBytes);
    start();
    const std::vector<uint8_t> bytes = pattern(20 * kChunkBytes);
    int s = uncached(20, bytes);
    uint8_t* p;
    EXPECT_EQ(spanat(s, 3 * kChunkBytes, &p).forward, 17 * kChunkBytes - 1);
    pc::dos_set_free_bytes(kMinSwapFree + 8 * int64_t(kSpanChunks) * kChunkBytes);
    vmfreespace();
    Reach r = spanat(s, 3 * kChunkBytes, &p);
    EXPECT_EQ(r.back, 0);
    EXPECT_EQ(r.forward, kChunkBytes - 1);
    EXPECT_EQ(*p, bytes[size_t(3 * kChunkBytes)]);
}

TEST_F(Span, SlotsOutOfOrderEndTheSpan) {
    start();
    const std::vector<uint8_t> bytes = pattern(4 * kChunkBytes);
    int a = uncached(2, bytes);                                                            // slots 0 and 1
    int b = uncached(1, bytes);                                                            // slot 2
    ASSERT_EQ(vmput(a, 2 * kChunkBytes, bytes.data(), 2 * kChunkBytes), 2 * kChunkBytes);  // slots 3 and 4
    store.SampleTable[a].Size = 4 * kChunkBytes;
    uint8_t* p;
    Reach r = spanat(a, kChunkBytes, &p);
    EXPECT_EQ(r.back, -kChunkBytes);
    EXPECT_EQ(r.forward, kChunkBytes - 1);
    r = spanat(a, 2 * kChunkBytes, &p);
    EXPECT_EQ(r.back, 0);
    EXPECT_EQ(r.forward, 2 * kChunkBytes - 1);
    EXPECT_EQ(p[kChunkBytes], bytes[size_t(kChunkBytes)]);
    r = spanat(b, 0, &p);
    EXPECT_EQ(r.back, 0);
    EXPECT_EQ(r.forward, kChunkBytes - 1);
}

}  // namespace
