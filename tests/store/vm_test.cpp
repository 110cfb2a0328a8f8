#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "model/app.h"
#include "model/config.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "store/state.h"
#include "store/vm_private.h"
#include "support/store_fixture.h"

namespace {

using VmTest = StoreTest;

// Bytes of the swap file's slot as they are on disk, past the cache.
std::vector<uint8_t> slotbytes(const std::string& path, int slot) {
    std::ifstream f(path, std::ios::binary);
    f.seekg(long(slot) * kChunkBytes);
    std::vector<uint8_t> b(kChunkBytes);
    f.read(reinterpret_cast<char*>(b.data()), kChunkBytes);
    b.resize(size_t(f.gcount()));
    return b;
}

TEST_F(VmTest, SwapFileIsPrivateAndGoneAfterVmdone) {
    start();
    struct stat st;
    ASSERT_EQ(::stat(swappath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
    vmdone();
    EXPECT_FALSE(pc::dos_exists(swappath()));
}

// Each running copy has a swap file of its own, locked while it runs: the first keeps the name
// korvante.tmp, a further one takes the next free number. A file whose lock nobody holds is a
// leftover of a copy that ended without removing it, and goes; start-up used to delete
// korvante.tmp whoever held it.
TEST_F(VmTest, EachCopyTakesASwapFileNoOtherHolds) {
    struct Case {
        const char* name;
        std::vector<std::string> held, leftovers;
        std::string taken;
    } cases[] = {
        {"alone", {}, {}, "korvante.tmp"},
        {"after a crash", {}, {"korvante.tmp", "korvante-2.tmp", "korvante-17.tmp"}, "korvante.tmp"},
        {"beside a running copy", {"korvante.tmp"}, {}, "korvante-2.tmp"},
        {"beside two, one gone",
         {"korvante.tmp", "korvante-3.tmp"},
         {"korvante-2.tmp", "korvante-4.tmp"},
         "korvante-2.tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir folder;
        config.Homedir = folder.path() + "/";
        std::vector<int> holders;
        for (const std::string& name : c.held) {
            holders.push_back(pc::dos_create_locked(folder.file(name)));
            ASSERT_GE(holders.back(), 0);
            ASSERT_EQ(pc::dos_write(holders.back(), "held", 4), 4);
        }
        for (const std::string& name : c.leftovers) folder.write(name, "left");
        folder.write("korvante-x.tmp", "not a swap file's name");
        ASSERT_EQ(vminit(false), VmStart::Ready);
        std::vector<std::string> running = c.held;
        running.push_back("korvante-x.tmp");
        running.push_back(c.taken);
        std::sort(running.begin(), running.end());
        EXPECT_EQ(folder.list(), running);
        EXPECT_TRUE(isswapfile(folder.file(c.taken)));
        vmdone();
        running.erase(std::find(running.begin(), running.end(), c.taken));
        EXPECT_EQ(folder.list(), running) << "only its own swap file goes at the end";
        for (const std::string& name : c.held) {
            std::ifstream in(folder.file(name));
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "held") << name;
        }
        for (int h : holders) pc::dos_close(h);
    }
}

// A chunk the full disk refuses brings the Memory panel up to date with what the disk said; it
// used to keep its old figures until some other chunk came or went.
TEST_F(VmTest, AChunkTheDiskRefusesBringsTheFiguresUpToDate) {
    start();
    sample(0);
    store.MemoryChanged = false;
    pc::dos_set_free_bytes(0);
    EXPECT_EQ(chunkalloc(), -1);
    EXPECT_TRUE(store.MemoryChanged);
    EXPECT_EQ(store.VmFree.Disk, 0);
}

TEST_F(VmTest, InitFailures) {
    config.Homedir = home.path() + "/missing/";
    EXPECT_EQ(vminit(false), VmStart::NoSwapFile);
    vmdone();

    config.Homedir = home.path() + "/";
    uint16_t seg;
    while (pc::dos_allocmem(0x1000, &seg) == 0) {
    }
    EXPECT_EQ(vminit(false), VmStart::NoCacheMemory);
    EXPECT_FALSE(pc::dos_exists(swappath()));
}

TEST_F(VmTest, RemainingAndOffsetAtChunkEdges) {
    start();
    int s = sample(0);
    struct Case {
        int32_t pos, remaining, offset;
    } cases[] = {{0, 16384, 0}, {1, 16383, 1}, {16383, 1, 16383}, {16384, 16384, 0}, {40000, 9152, 7232}};
    for (const Case& c : cases) {
        int32_t remaining = -1, offset = -1, back = 1, forward = -1;
        EXPECT_NE(chunkaccess(1, s, c.pos, &remaining, &offset), nullptr) << c.pos;
        EXPECT_EQ(remaining, c.remaining) << c.pos;
        EXPECT_EQ(offset, c.offset) << c.pos;
        uint8_t* p = chunkwindow(2, s, c.pos, &back, &forward);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(back, -c.offset) << c.pos;
        EXPECT_EQ(forward, c.remaining - 1) << c.pos;
    }
}

TEST_F(VmTest, WindowFormMarksChunkDirty) {
    start();
    int s = sample(0);
    int32_t c = store.SampleTable[s].FChunk;
    int32_t back, forward;
    int b = 0;
    while (Vm.DiskCache[b].Chunk != c) ++b;
    cacheflush(b);
    EXPECT_FALSE(store.ChunkTable[size_t(c)].Flags & kChunkDirty);
    chunkwindow(1, s, 10, &back, &forward);
    EXPECT_TRUE(store.ChunkTable[size_t(c)].Flags & kChunkDirty);
}

TEST_F(VmTest, ReachingPastTheChainGrowsItWithSilence) {
    for (int pages : {0, 8}) {
        SCOPED_TRACE(pages);
        start(pages);
        int s = sample(0);
        EXPECT_EQ(chainlength(s), 1);
        EXPECT_EQ(byteat(s, 3 * kChunkBytes + 5), kSilence);
        EXPECT_EQ(chainlength(s), 4);
        for (int k = 0; k < 4; ++k)
            for (int32_t at : {0, 8191, 16383}) EXPECT_EQ(byteat(s, k * kChunkBytes + at), kSilence);
        vmdone();
    }
}

TEST_F(VmTest, DataSurvivesEvictionAndNewChunksStaySilent) {
    start();
    int s = sample(0);
    for (int k = 0; k < 10; ++k) {
        int32_t remaining;
        bool silent = k % 3 == 2;  // every third chunk is only read, never written
        uint8_t* p = chunkaccess(1, s, k * kChunkBytes, &remaining, silent ? Access::Read : Access::Write);
        ASSERT_NE(p, nullptr);
        if (!silent) std::memset(p, 10 + k, size_t(remaining));
    }
    for (int k = 9; k >= 0; --k)
        for (int32_t at : {0, 16383})
            EXPECT_EQ(byteat(s, k * kChunkBytes + at, 1 + k % 3), k % 3 == 2 ? kSilence : 10 + k);
}

TEST_F(VmTest, WriteBackIsLazy) {
    start();
    int s = sample(kChunkBytes, 77);
    EXPECT_NE(slotbytes(swappath(), 0), std::vector<uint8_t>(kChunkBytes, 77));
    // Four more chunks push the first one out of the cache.
    byteat(s, 5 * kChunkBytes);
    EXPECT_EQ(slotbytes(swappath(), 0), std::vector<uint8_t>(kChunkBytes, 77));
}

TEST_F(VmTest, EvictionSparesLockedBuffersAndTakesTheMostUsed) {
    start();
    int s = sample(0);
    int32_t r;
    chunkaccess(1, s, 3 * kChunkBytes, &r, Access::Write);  // chunks 0..3 fill buffers 0..3
    uint8_t* held2 = chunkaccess(2, s, 0, &r, Access::Write);
    uint8_t* held3 = chunkaccess(3, s, kChunkBytes, &r, Access::Write);
    *held2 = 2;
    *held3 = 3;
    for (int i = 0; i < 3; ++i) *chunkaccess(1, s, 2 * kChunkBytes, &r, Access::Write) = 42;
    ASSERT_EQ(Vm.DiskCache[2].Lock, 1);
    ASSERT_GT(Vm.DiskCache[2].Uses, Vm.DiskCache[3].Uses);

    // A fifth chunk: channel 1 lets go of buffer 2, which is then the most used unlocked one.
    ASSERT_NE(chunkaccess(1, s, 4 * kChunkBytes, &r, Access::Write), nullptr);
    auto next = [](int32_t c) { return store.ChunkTable[size_t(c)].Next; };
    int32_t fifth = next(next(next(next(store.SampleTable[s].FChunk))));
    EXPECT_EQ(Vm.DiskCache[2].Chunk, fifth);
    EXPECT_EQ(Vm.DiskCache[0].Lock, 2);
    EXPECT_EQ(Vm.DiskCache[1].Lock, 3);
    EXPECT_EQ(*held2, 2);
    EXPECT_EQ(*held3, 3);
    EXPECT_EQ(byteat(s, 2 * kChunkBytes), 42);  // written back, read in again
}

TEST_F(VmTest, EmsFirstThenSwap) {
    start(3);
    EXPECT_EQ(store.VmFree.Ems, 3 * kChunkBytes);
    EXPECT_EQ(store.VmSize.Ems, 3 * kChunkBytes);
    EXPECT_EQ(store.VmFree.Total, store.VmFree.Disk + 3 * kChunkBytes);
    int s = sample(4 * kChunkBytes, 9);
    std::vector<uint8_t> where;
    for (int32_t c = store.SampleTable[s].FChunk; c >= 0; c = store.ChunkTable[size_t(c)].Next)
        where.push_back(store.ChunkTable[size_t(c)].Where);
    EXPECT_EQ(where, (std::vector<uint8_t>{kWhereEms, kWhereEms, kWhereEms, kWhereSwap}));
    vmfreespace();
    EXPECT_EQ(store.VmFree.Ems, 0);
    // Two channels see two EMS chunks at once through different frame pages.
    int32_t r;
    uint8_t* a = chunkaccess(1, s, 0, &r, Access::Write);
    uint8_t* b = chunkaccess(2, s, kChunkBytes, &r, Access::Write);
    *a = 1;
    *b = 2;
    EXPECT_EQ(*a, 1);
    EXPECT_EQ(byteat(s, 0, 3), 1);
    EXPECT_EQ(byteat(s, kChunkBytes, 3), 2);
    EXPECT_EQ(byteat(s, 2 * kChunkBytes + 7, 3), 9);
}

TEST_F(VmTest, WithoutEmsTheEmsFiguresAreZero) {
    start();
    EXPECT_EQ(store.VmFree.Ems, 0);
    pc::dos_set_free_bytes(1 << 20);
    EXPECT_EQ(vmfreespace(), 1 << 20);
    EXPECT_EQ(store.VmFree.Disk, 1 << 20);
    EXPECT_EQ(store.ChunkTable[size_t(store.SampleTable[sample(0)].FChunk)].Where, kWhereSwap);
}

TEST_F(VmTest, TheDiskFigureIsTheDisksAndKeepsUpWithTheSwapFile) {
    pc::dos_set_free_bytes(kPlentyFree, 4 * kPlentyFree);
    start();
    EXPECT_EQ(store.VmFree.Disk, kPlentyFree);
    EXPECT_EQ(store.VmSize.Disk, 4 * kPlentyFree);
    sample(0);
    int s = sample(3 * kChunkBytes);
    EXPECT_EQ(store.VmFree.Disk, kPlentyFree - 4 * kChunkBytes) << "kept without asking the disk";
    vmfreespace();
    EXPECT_EQ(store.VmFree.Disk, kPlentyFree - 4 * kChunkBytes) << "as the disk tells";
    smpremove(s);
    EXPECT_EQ(store.VmFree.Disk, kPlentyFree - kChunkBytes);
    EXPECT_EQ(swaplength(), kChunkBytes);
}

TEST_F(VmTest, TheKeptDiskFigureIsAskedAgainAfterASecond) {
    start();
    sample(0);
    constexpr long long kLess = 1ll << 28;  // other programs took most of the disk
    pc::dos_set_free_bytes(kLess);
    chunkalloc();
    EXPECT_GT(store.VmFree.Disk, kLess) << "kept between asks";
    uint64_t from = pc::now_us();
    while (pc::now_us() - from <= 1000000) pc::wait_step();
    chunkalloc();
    EXPECT_EQ(store.VmFree.Disk, kLess - 2 * kChunkBytes) << "as the disk tells, with both new chunks on it";
}

TEST_F(VmTest, SwapNeedsMoreThan65535BytesFree) {
    start(1);
    pc::dos_set_free_bytes(65535);
    vmfreespace();  // the store keeps the figure between asks
    int32_t ems = chunkalloc();
    ASSERT_GE(ems, 0);
    EXPECT_EQ(store.ChunkTable[size_t(ems)].Where, kWhereEms);
    EXPECT_EQ(chunkalloc(), -1);
    pc::dos_set_free_bytes(65536);  // seen at once: near the reserve every chunk asks
    int32_t swap = chunkalloc();
    ASSERT_GE(swap, 0);
    EXPECT_EQ(store.ChunkTable[size_t(swap)].Where, kWhereSwap);
}

TEST_F(VmTest, OutOfDiskGivesNullAndKeepsEverything) {
    constexpr int kRoom = 10;  // chunks while more than 65535 bytes stay free
    pc::dos_set_free_bytes(kMinSwapFree + 1 + (kRoom - 1) * kChunkBytes);
    start();
    int kept = sample(3 * kChunkBytes, 33);
    int s = sample(0);
    int32_t r;
    EXPECT_NE(chunkaccess(1, s, (kRoom - 4) * kChunkBytes, &r), nullptr);
    EXPECT_EQ(chainlength(s), kRoom - 3);
    EXPECT_EQ(chunkaccess(1, s, (kRoom - 3) * kChunkBytes, &r, Access::Write), nullptr);
    EXPECT_EQ(chunkalloc(), -1);
    EXPECT_EQ(chainlength(s), kRoom - 3);
    EXPECT_EQ(smpnew(), -1);
    EXPECT_EQ(vmusable(), 0);
    for (int32_t at : {0, 3 * kChunkBytes - 1}) EXPECT_EQ(byteat(kept, at), 33);
    // Room made on the disk is seen when the next chunk is asked for.
    pc::dos_set_free_bytes(kPlentyFree);
    EXPECT_NE(chunkaccess(1, s, (kRoom - 3) * kChunkBytes, &r, Access::Write), nullptr);
}

TEST_F(VmTest, NoFixedCountBeforeTheDisk) {
    constexpr int kPast = 3000;  // chunks: well past the 16 MiB and 32 MiB of a DOS store
    start();
    int s = sample(0);
    int32_t r;
    uint8_t* last = chunkaccess(1, s, kPast * kChunkBytes - 1, &r, Access::Write);
    ASSERT_NE(last, nullptr);
    *last = 7;
    EXPECT_EQ(chainlength(s), kPast);
    EXPECT_EQ(int(store.SampleTable[s].Chunks.size()), kPast);
    EXPECT_EQ(swaplength(), long(kPast) * kChunkBytes);
    for (int k = 0; k <= kCacheBuffers; ++k) EXPECT_EQ(byteat(s, k * kChunkBytes), kSilence);
    EXPECT_EQ(byteat(s, kPast * kChunkBytes - 1), 7) << "back from the swap file";
}

TEST_F(VmTest, FreeingTheHighestSlotShortensTheSwapFile) {
    start();
    int32_t a = chunkalloc(), b = chunkalloc(), c = chunkalloc();
    EXPECT_EQ(swaplength(), 3 * kChunkBytes);
    chunkfree(b);
    EXPECT_EQ(swaplength(), 3 * kChunkBytes);
    chunkfree(c);
    EXPECT_EQ(swaplength(), kChunkBytes);
    chunkfree(a);
    EXPECT_EQ(swaplength(), 0);
    EXPECT_TRUE(store.MemoryChanged);
}

TEST_F(VmTest, ChunkfreeCutsTheChainBeforeIt) {
    start();
    int s = sample(3 * kChunkBytes);
    int32_t second = store.ChunkTable[size_t(store.SampleTable[s].FChunk)].Next;
    EXPECT_EQ(chunkfree(second), second);
    EXPECT_EQ(store.ChunkTable[size_t(second)].Where, kWhereFree);
    EXPECT_EQ(chainlength(s), 1);
}

TEST_F(VmTest, TrimKeepsWhatTheSizeNeeds) {
    start();
    struct Case {
        int32_t size;
        int chunks;
    } cases[] = {{0, 1}, {1, 1}, {16384, 1}, {16385, 2}, {3 * 16384, 3}};
    for (const Case& c : cases) {
        int s = sample(3 * kChunkBytes);
        store.SampleTable[s].Size = c.size;
        vmtrim(s);
        EXPECT_EQ(chainlength(s), c.chunks) << c.size;
        smpremove(s);
    }
}

TEST_F(VmTest, TrimFreesChunksForReuseAtOnce) {
    start();
    int s = sample(3 * kChunkBytes, 5);
    int32_t first = store.SampleTable[s].FChunk;
    store.SampleTable[s].Size = 100;
    vmtrim(s);
    EXPECT_EQ(chainlength(s), 1);
    EXPECT_EQ(swaplength(), kChunkBytes);
    EXPECT_EQ(byteat(s, 99), 5);
    int32_t again = chunkalloc();
    EXPECT_EQ(again, first + 1);
    EXPECT_EQ(byteat(s, kChunkBytes), kSilence);  // regrown chunks are silent, not the old bytes
}

TEST_F(VmTest, TrimcurrentTrimsClipboardAndActiveSample) {
    start();
    ASSERT_EQ(sample(2 * kChunkBytes), kClipboard);
    int a = sample(2 * kChunkBytes), b = sample(2 * kChunkBytes);
    for (int s : {kClipboard, a, b}) store.SampleTable[s].Size = 0;
    app.WindowSample[0] = int16_t(a);
    app.WindowSample[1] = int16_t(b);
    app.ActiveWindow = 1;
    vmtrimcurrent();
    EXPECT_EQ(chainlength(kClipboard), 1);
    EXPECT_EQ(chainlength(a), 2);
    EXPECT_EQ(chainlength(b), 1);
}

TEST_F(VmTest, DebugLineShowsTheCache) {
    start();
    int s = sample(0);
    int32_t r;
    chunkaccess(2, s, 0, &r);
    EXPECT_EQ(chunkdebug(), "chnk: use:    0 1   2    -1 0   0    -1 0   0    -1 0   0 ");
}

TEST_F(VmTest, BadRequestsGiveNull) {
    start();
    int s = sample(0);
    int32_t r;
    EXPECT_EQ(chunkaccess(0, s, 0, &r), nullptr);
    EXPECT_EQ(chunkaccess(4, s, 0, &r), nullptr);
    EXPECT_EQ(chunkaccess(1, s, -1, &r), nullptr);
    EXPECT_EQ(chunkaccess(1, kNoSample, 0, &r), nullptr);
    EXPECT_EQ(chunkaccess(1, s + 1, 0, &r), nullptr);  // a free slot
}

}  // namespace

namespace {

// A swap file that takes no more writes: the chunk whose write-back fails stays in its buffer
// with its bytes, the access that needed the buffer gets nothing, and once the file takes
// writes again every byte is there.
TEST_F(VmTest, AWriteBackTheSwapFileRefusesLosesNothing) {
    start();
    constexpr int kFilled = kCacheBuffers + 2;
    int s = smpnew();
    for (int k = 0; k < kFilled; ++k) {
        int32_t remaining;
        uint8_t* p = chunkaccess(1, s, k * kChunkBytes, &remaining, Access::Write);
        ASSERT_NE(p, nullptr);
        std::memset(p, 10 + k, size_t(remaining));
    }
    store.SampleTable[s].Size = kFilled * kChunkBytes;

    int writable = Vm.SwapHandle;
    Vm.SwapHandle = pc::dos_open(swappath(), pc::OpenMode::Read);
    testing::internal::CaptureStdout();
    int32_t remaining;
    EXPECT_EQ(chunkaccess(1, s, 0, &remaining), nullptr) << "chunk 0 was evicted and its buffer cannot be freed";
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Disk full: the swap file could not be written."),
              std::string::npos);
    EXPECT_TRUE(store.MemoryChanged) << "the Memory panel is brought up to date";
    pc::dos_close(Vm.SwapHandle);
    Vm.SwapHandle = writable;

    for (int k = 0; k < kFilled; ++k)
        for (int32_t at : {0, kChunkBytes - 1}) EXPECT_EQ(byteat(s, k * kChunkBytes + at), 10 + k) << k;
}

// Room for a chunk is taken on the disk when the chunk is made: a full disk refuses the chunk,
// never the write-back of its bytes later.
TEST_F(VmTest, ANewSwapChunkTakesItsRoomOnTheDisk) {
    start();
    int s = sample(0);
    long before = swaplength();
    struct stat st;
    ASSERT_EQ(::stat(swappath().c_str(), &st), 0);
    EXPECT_GE(long(st.st_blocks) * 512, kChunkBytes) << "the first chunk's bytes are reserved, not a hole";
    int writable = Vm.SwapHandle;
    Vm.SwapHandle = pc::dos_open(swappath(), pc::OpenMode::Read);
    EXPECT_EQ(chunkalloc(), -1);
    EXPECT_EQ(swaplength(), before) << "the slot it could not reserve is given back";
    pc::dos_close(Vm.SwapHandle);
    Vm.SwapHandle = writable;
    EXPECT_EQ(byteat(s, 0), kSilence);
}

}  // namespace
