// chunkspan: the effect walks reach chunks in place, a span of a sample's chunks at a time that
// lie next to each other in memory, or in the swap file through a mapping of it. The cache and the file
// stay one: a span never holds a chunk that is in a cache buffer, and the mapping shares the
// pages that reads and writes of the file go through.
#include <sys/mman.h>

#include <algorithm>

#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"
#include "store/vm_private.h"

namespace {

// The address space the mapping takes: far more than the slots a swap file can grow to in a
// session; slots beyond it go through the cache.
constexpr int64_t kSwapMapBytes = int64_t(64) << 30;
constexpr int32_t kMappedSlots = int32_t(kSwapMapBytes / kChunkBytes);
// A store through the mapping that finds no disk space (a file system that copies on write
// needs new space for it) would end the program: with less than this free beyond the reserve,
// the walks go through the cache, whose write-backs say that the disk is full.
constexpr int64_t kSpanRoom = 16 * int64_t(kSpanChunks) * kChunkBytes;

// Where the span may reach chunk c in place, else null: a memory slot, or a swap slot through
// the mapping when the disk has room.
uint8_t* inplace(int32_t c, bool roomy) {
    const chunk& e = store.ChunkTable[size_t(c)];
    if (e.Where == kWhereMemory) return memoryslot(e.Segm);
    return roomy ? swapmapped(c) : nullptr;
}

}  // namespace

// A blank slot was never written: its disk space may not be there for a store through the
// mapping to fill.
uint8_t* swapmapped(int32_t c) {
    const chunk& e = store.ChunkTable[size_t(c)];
    if (!Vm.SwapMap || e.Where != kWhereSwap || (e.Flags & kChunkBlank) || cachefind(c) >= 0) return nullptr;
    if (e.Segm >= Vm.SwapFileSlots || e.Segm >= kMappedSlots) return nullptr;
    return Vm.SwapMap + int64_t(e.Segm) * kChunkBytes;
}

void swapmap() {
    void* map = ::mmap(nullptr, size_t(kSwapMapBytes), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_NORESERVE,
                       Vm.SwapHandle, 0);
    Vm.SwapMap = map == MAP_FAILED ? nullptr : static_cast<uint8_t*>(map);
}

void swapunmap() {
    if (Vm.SwapMap) ::munmap(Vm.SwapMap, size_t(kSwapMapBytes));
    Vm.SwapMap = nullptr;
}

namespace {

// The chunk alone, as the window form gives it (which is for writing), or for reading.
uint8_t* onechunk(int channel, int sample, int32_t position, bool write, int32_t* back, int32_t* forward) {
    if (write) return chunkwindow(channel, sample, position, back, forward);
    int32_t remaining;
    uint8_t* p = chunkaccess(channel, sample, position, &remaining);
    *back = -(position % kChunkBytes);
    *forward = remaining - 1;
    return p;
}

}  // namespace

uint8_t* chunkspan(int channel, int sample, int32_t position, int32_t last, int32_t* back, int32_t* forward,
                   Access access) {
    const bool fill = access == Access::Fill, write = access == Access::Write || fill;
    // The channel's last pointer is given up first, as chunkaccess does.
    const bool roomy = Vm.SwapMap && store.VmFree.Disk - kMinSwapFree > kSpanRoom;
    if ((channel != kInPlaceOnly && !channelunlock(channel)) || chunkat(sample, position, true) < 0)
        return onechunk(channel, sample, position, write, back, forward);
    // The span stays inside its group of kSpanChunks, so that a walk either way meets whole
    // spans after its first. For writing, the chunks on the walk's way through the group are
    // made the sample's own first, in their order, so that the copies of those an undo step
    // holds too lie next to each other as the chunks do; off the way the span takes only those
    // already own. Reading takes the chunks as they are. Filling makes those the way holds
    // whole new without their bytes instead (was: the one each replaced), and each the span
    // does not reach then gets them.
    const std::vector<int32_t>& chunks = store.SampleTable[sample].Chunks;
    const size_t k = size_t(position / kChunkBytes), walked = size_t(std::max(last, int32_t(0)) / kChunkBytes);
    const size_t first = k / kSpanChunks * kSpanChunks, end = std::min(first + kSpanChunks, chunks.size());
    const size_t wayfirst = std::max(first, std::min(k, walked)), waylast = std::min(end - 1, std::max(k, walked));
    const int64_t low_at = std::min(position, last), high_at = std::max(position, last);
    auto whole = [&](size_t i) {
        return int64_t(i) * kChunkBytes >= low_at && (int64_t(i) + 1) * kChunkBytes - 1 <= high_at;
    };
    int32_t was[kSpanChunks];
    std::fill(std::begin(was), std::end(was), -1);
    if (write) {
        int32_t copies = 0;
        for (size_t i = wayfirst; i <= waylast; ++i) copies += store.ChunkTable[size_t(chunks[i])].Holders > 1;
        swapreserve(copies);  // where the copies go to the swap file, its room in one call
        SlotWrites writes;
        for (size_t i = wayfirst; i <= waylast; ++i)
            if ((fill && whole(i) ? samplechunkfresh(sample, i, &was[i - first], &writes)
                                  : samplechunkown(sample, i, &writes)) < 0)
                break;
        writes.write();
        // Blank chunks on the way (grown for the walk) are given their silence on the file, in
        // runs, so that the span reaches them in place.
        for (size_t i = wayfirst; roomy && i <= waylast; ++i) {
            const chunk& e = store.ChunkTable[size_t(chunks[i])];
            if (e.Where == kWhereSwap && (e.Flags & kChunkBlank) && e.Segm < Vm.SwapFileSlots && e.Holders <= 1 &&
                cachefind(chunks[i]) < 0)
                writes.silence(chunks[i]);
        }
        writes.write();
    }
    const int32_t c = write ? samplechunkown(sample, k) : chunks[k];
    uint8_t* at = c >= 0 ? inplace(c, roomy) : nullptr;
    auto reach = [&](size_t i) {
        return write && store.ChunkTable[size_t(chunks[i])].Holders > 1 ? nullptr : inplace(chunks[i], roomy);
    };
    size_t low = k, high = k;
    if (at) {
        for (uint8_t* p = at; low > first && reach(low - 1) == p - kChunkBytes; --low) p -= kChunkBytes;
        for (uint8_t* p = at; high + 1 < end && reach(high + 1) == p + kChunkBytes; ++high) p += kChunkBytes;
    }
    for (size_t i = wayfirst; i <= waylast; ++i)
        if (was[i - first] >= 0 && (!at || i < low || i > high)) samplechunkrefill(sample, i, was[i - first]);
    if (write) swapshrink();
    if (!at) return onechunk(channel, sample, position, write, back, forward);
    const int32_t offset = position % kChunkBytes;
    *back = -offset - int32_t(k - low) * kChunkBytes;
    *forward = int32_t(high + 1 - k) * kChunkBytes - offset - 1;
    return at + offset;
}
