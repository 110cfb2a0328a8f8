// chunkspan: the effect walks reach the swap file in place, through a mapping of it, a span of
// a sample's chunks at a time that lie next to each other in the file. The cache and the file
// stay one: a span never holds a chunk that is in a cache buffer, and the mapping shares the
// pages that reads and writes of the file go through.
#include <sys/mman.h>

#include <algorithm>

#include "store/samples.h"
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

// The chunk's slot when the span may hold it in place, else -1. A blank slot was never
// written: its disk space may not be there for a store through the mapping to fill.
int32_t inplace(int32_t c) {
    const chunk& e = ChunkTable[size_t(c)];
    if (e.Where != kWhereSwap || (e.Flags & kChunkBlank) || cachefind(c) >= 0) return -1;
    if (e.Segm >= Vm.SwapFileSlots || e.Segm >= kMappedSlots) return -1;
    return e.Segm;
}

}  // namespace

void swapmap() {
    void* map = ::mmap(nullptr, size_t(kSwapMapBytes), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_NORESERVE, Vm.SwapHandle, 0);
    Vm.SwapMap = map == MAP_FAILED ? nullptr : static_cast<uint8_t*>(map);
}

void swapunmap() {
    if (Vm.SwapMap) ::munmap(Vm.SwapMap, size_t(kSwapMapBytes));
    Vm.SwapMap = nullptr;
}

uint8_t* chunkspan(int channel, int sample, int32_t position, int32_t* back, int32_t* forward) {
    sample %= kWrite;
    // The channel's last pointer is given up first, as chunkaccess does.
    bool roomy = VmFree.Disk - kMinSwapFree > kSpanRoom;
    int32_t c = Vm.SwapMap && roomy && channelunlock(channel) ? chunkat(sample, position, true) : -1;
    int32_t slot = c >= 0 ? inplace(c) : -1;
    if (slot < 0) return chunkwindow(channel, sample, position, back, forward);
    const std::vector<int32_t>& chunks = SampleTable[sample].Chunks;
    // The span stays inside its group of kSpanChunks, so that a walk either way meets whole
    // spans after its first.
    const size_t k = size_t(position / kChunkBytes);
    const size_t first = k / kSpanChunks * kSpanChunks, end = std::min(first + kSpanChunks, chunks.size());
    auto follows = [](int32_t c0, int32_t c1) {
        int32_t s0 = inplace(c0);
        return s0 >= 0 && inplace(c1) == s0 + 1;
    };
    size_t low = k, high = k;
    while (low > first && follows(chunks[low - 1], chunks[low])) --low;
    while (high + 1 < end && follows(chunks[high], chunks[high + 1])) ++high;
    const int32_t offset = position % kChunkBytes;
    *back = -offset - int32_t(k - low) * kChunkBytes;
    *forward = int32_t(high + 1 - k) * kChunkBytes - offset - 1;
    return Vm.SwapMap + int64_t(slot) * kChunkBytes + offset;
}
