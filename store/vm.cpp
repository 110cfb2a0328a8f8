// The virtual memory manager's life and its chunks: start and end, the free-space figures,
// allocation (EMS pages first, then swap-file slots), freeing and trimming.
#include "store/vm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/state.h"
#include "gui/dialogs.h"
#include "pc/dos.h"
#include "pc/ems.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "store/samples.h"
#include "store/vm_private.h"

chunk ChunkTable[kChunks];
uint8_t EmsPageMap[kEmsPages];
uint8_t SwapSlotMap[kSwapSlots];
FreeSpace VmFree, VmFreeInitial;
bool MemoryChanged = false;
VmState Vm;

namespace {

constexpr uint8_t kPageFree = 0, kPageUsed = 1, kNoPage = 9;
constexpr uint8_t kFillPage = 3;  // the physical page chunkalloc fills new EMS chunks through
constexpr int32_t kMinSwapFree = 65535;

int lowest(const uint8_t* map, int count, uint8_t value) {
    for (int i = 0; i < count; ++i)
        if (map[i] == value) return i;
    return -1;
}

int emsinit() {
    uint16_t segment = 0, unallocated = 0, total = 0;
    if (pc::ems_get_frame(&segment) != 0 || segment < 0x1000) return -1;
    pc::ems_unallocated_pages(&unallocated, &total);
    if (pc::ems_allocate(unallocated, &Vm.EmsHandle) != 0) return -1;
    Vm.EmsTaken = true;
    int usable = unallocated < kEmsPages - 1 ? unallocated : kEmsPages - 1;
    std::memset(EmsPageMap, kPageFree, size_t(usable));
    return 0;
}

}  // namespace

int32_t vmdiskfree() {
    pc::DiskFree f{};
    if (pc::dos_diskfree(SwapFolder.empty() ? Homedir : SwapFolder, &f) != 0) return 0;
    int64_t bytes = int64_t(f.available_clusters) * f.sectors_per_cluster * f.bytes_per_sector;
    return bytes > INT32_MAX ? 0 : int32_t(bytes);
}

namespace {

// The swap file never grows past its slots, so free disk beyond them holds no sample: the
// figure counts what the swap file can still take (a Linux disk's gigabytes would neither fit
// the Memory panel nor mean anything to the user).
int32_t swapfree() {
    int32_t slots = 0;
    for (uint8_t used : SwapSlotMap) slots += used == 0;
    return std::min(vmdiskfree(), slots * kChunkBytes);
}

}  // namespace

int vminit(bool ems) {
    Vm = VmState{};
    Vm.Ems = ems;
    std::memset(EmsPageMap, kNoPage, sizeof EmsPageMap);
    std::memset(SwapSlotMap, 0, sizeof SwapSlotMap);
    for (CacheBuffer& b : DiskCache) b = CacheBuffer{nullptr, -1, 0, 0};

    for (int b = 0; b < kCacheBuffers; ++b) {
        if (pc::dos_allocmem(kChunkBytes / 16, &Vm.CacheSegment[b]) != 0) {
            for (int k = 0; k < b; ++k) pc::dos_freemem(Vm.CacheSegment[k]);
            return -3;
        }
        DiskCache[b].Data = pc::farptr(Vm.CacheSegment[b], 0);
    }
    Vm.CacheTaken = true;

    if (ems && emsinit() != 0) return -1;

    Vm.SwapPath = (SwapFolder.empty() ? Homedir : SwapFolder) + "korvante.tmp";
    pc::dos_delete(Vm.SwapPath);
    pc::delete_on_abort(Vm.SwapPath);
    Vm.SwapHandle = pc::dos_create(Vm.SwapPath, true);
    if (Vm.SwapHandle < 0) return -2;

    std::memset(ChunkTable, 0, sizeof ChunkTable);
    vmfreespace();
    VmFreeInitial = VmFree;
    MemoryChanged = false;
    return 0;
}

// Also undoes what a failed vminit took, so that start-up can end through it.
void vmdone() {
    if (Vm.EmsTaken) pc::ems_deallocate(Vm.EmsHandle);
    Vm.EmsTaken = false;
    if (Vm.SwapHandle >= 0) {
        pc::dos_close(Vm.SwapHandle);
        pc::dos_delete(Vm.SwapPath);
    }
    if (!Vm.SwapPath.empty()) pc::forget_delete_on_abort(Vm.SwapPath);
    Vm.SwapHandle = -1;
    if (Vm.CacheTaken)
        for (int b = 0; b < kCacheBuffers; ++b) {
            pc::dos_freemem(Vm.CacheSegment[b]);
            DiskCache[b] = CacheBuffer{nullptr, -1, 0, 0};
        }
    Vm.CacheTaken = false;
}

bool isswapfile(const std::string& path) { return Vm.SwapHandle >= 0 && pc::dos_same_file(path, Vm.SwapPath); }

int32_t vmfreespace() {
    VmFree.Ems = 0;
    if (Vm.Ems)
        for (uint8_t page : EmsPageMap)
            if (page == kPageFree) VmFree.Ems += kChunkBytes;
    VmFree.Disk = swapfree();
    VmFree.Total = VmFree.Disk + VmFree.Ems;
    return VmFree.Total;
}

int16_t chunkalloc() {
    int c = -1;
    for (int i = 0; i < kChunks && c < 0; ++i)
        if (ChunkTable[i].Where == kWhereFree) c = i;
    if (c < 0) return -1;
    chunk& e = ChunkTable[c];

    int page = lowest(EmsPageMap, kEmsPages, kPageFree);
    if (page >= 0) {
        EmsPageMap[page] = kPageUsed;
        e = chunk{kWhereEms, 0, uint16_t(page), -1, -1};
        pc::ems_map(kFillPage, uint16_t(page), Vm.EmsHandle);
        std::memset(pc::ems_frame_page(kFillPage), kSilence, kChunkBytes);
    } else {
        VmFree.Disk = swapfree();
        if (VmFree.Disk <= kMinSwapFree) return -1;
        int slot = lowest(SwapSlotMap, kSwapSlots, 0);
        if (slot < 0) return -1;
        // The disk's room is taken now, so that the chunk's write-back cannot find it full.
        if (!swapextend(uint16_t(slot))) {
            swapshrink();
            return -1;
        }
        int b = cachetake();
        if (b < 0) {
            swapshrink();
            return -1;
        }
        DiskCache[b].Uses = 0;
        DiskCache[b].Chunk = int16_t(c);
        std::memset(DiskCache[b].Data, kSilence, kChunkBytes);
        SwapSlotMap[slot] = 1;
        // Dirty from birth: the silence must reach the slot before the buffer serves another chunk.
        e = chunk{kWhereSwap, kChunkDirty, uint16_t(slot), -1, -1};
    }
    MemoryChanged = true;
    return int16_t(c);
}

int16_t chunkfree(int16_t c) {
    if (c < 0 || c >= kChunks) return c;
    chunk& e = ChunkTable[c];
    if (e.Where == kWhereSwap) {
        SwapSlotMap[e.Segm] = 0;
        for (CacheBuffer& b : DiskCache)
            if (b.Chunk == c) {
                b.Chunk = -1;
                b.Uses = 0;
                b.Lock = 0;
            }
        swapshrink();
    } else if (e.Where == kWhereEms) {
        EmsPageMap[e.Segm] = kPageFree;
    }
    MemoryChanged = true;
    e.Where = kWhereFree;
    for (chunk& other : ChunkTable)
        if (other.Next == c) other.Next = -1;
    return c;
}

void vmtrim(int sample) {
    if (sample < 0 || sample > kNoSample) return;
    const SampleSlot& s = SampleTable[sample];
    if (s.Zoom == 0) return;
    int32_t n = (s.Size - 1) / kChunkBytes;
    int16_t c = s.FChunk;
    for (int32_t i = 0; i < n && c >= 0; ++i) c = ChunkTable[c].Next;
    if (c < 0) {
        msgbox("?? ERROR ??\nSample Chunk/Len");
        return;
    }
    int16_t surplus = ChunkTable[c].Next;
    if (surplus < 0) return;
    showprogress("Optimizing virtual memory...");
    while (surplus >= 0) {
        int16_t next = ChunkTable[surplus].Next;
        chunkfree(surplus);
        surplus = next;
    }
}

void vmtrimcurrent() {
    vmtrim(kClipboard);
    vmtrim(WindowSample[ActiveWindow]);
    closeprogress();
}

std::string chunkdebug() {
    std::string line = "chnk: use:";
    for (const CacheBuffer& b : DiskCache) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%5i %-3i %i ", b.Chunk, b.Uses, b.Lock);
        line += entry;
    }
    return line;
}
