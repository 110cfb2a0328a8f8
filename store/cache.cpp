// The cache of swap-file chunks: four buffers, given up most-used first among those no
// channel holds a pointer into, written back only when dirty; and the swap file's length.
#include <cstring>

#include "model/dialogs.h"
#include "pc/dos.h"
#include "store/state.h"
#include "store/vm.h"
#include "store/vm_private.h"

namespace {

constexpr int kTransferTries = 5;

int64_t slotoffset(int32_t slot) { return int64_t(slot) * kChunkBytes; }

// The unlocked buffer with the highest Uses, the lowest number on a tie.
int cachevictim() {
    int best = -1;
    for (int b = 0; b < kCacheBuffers; ++b)
        if (Vm.DiskCache[b].Lock == 0 && (best < 0 || Vm.DiskCache[b].Uses > Vm.DiskCache[best].Uses)) best = b;
    if (best >= 0) return best;
    msgbox("?? ERROR ??\ncache1");
    return 0;
}

// One whole transfer at offset, tried a few times; move is dos_read or dos_write.
template <typename Byte, typename Move>
bool swaptransfer(int64_t offset, Byte* bytes, int64_t count, Move move) {
    for (int t = 0; t < kTransferTries; ++t) {
        if (pc::dos_seek(Vm.SwapHandle, long(offset), 0) != long(offset)) continue;
        int64_t done = 0;
        while (done < count) {
            long n = move(Vm.SwapHandle, bytes + done, static_cast<unsigned long>(count - done));
            if (n <= 0) break;
            done += n;
        }
        if (done == count) return true;
    }
    return false;
}

}  // namespace

bool swapwrite(int64_t offset, const uint8_t* bytes, int64_t count) {
    return swaptransfer(offset, bytes, count, pc::dos_write);
}

bool swapread(int64_t offset, uint8_t* bytes, int64_t count) {
    return swaptransfer(offset, bytes, count, pc::dos_read);
}

int cachefind(int32_t c) {
    for (int b = 0; b < kCacheBuffers; ++b)
        if (Vm.DiskCache[b].Chunk == c) return b;
    return -1;
}

bool cacheflush(int b) {
    CacheBuffer& buf = Vm.DiskCache[b];
    if (buf.Chunk >= 0 && (store.ChunkTable[size_t(buf.Chunk)].Flags & kChunkDirty)) {
        chunk& c = store.ChunkTable[size_t(buf.Chunk)];
        // The bytes stay in the buffer, dirty, until a later flush gets them to the file.
        if (!swapwrite(slotoffset(c.Segm), buf.Data, kChunkBytes)) {
            msgbox("Disk full: the swap file could not be written.");
            vmfreespace();
            store.MemoryChanged = true;
            return false;
        }
        c.Flags &= uint8_t(~(kChunkDirty | kChunkBlank));
    }
    buf.Chunk = -1;
    buf.Uses = 0;
    return true;
}

int cacheload(int32_t c) {
    if (int b = cachefind(c); b >= 0) return b;
    chunk& e = store.ChunkTable[size_t(c)];
    if (e.Where != kWhereSwap) {
        showprogress("?? ERROR ??\nNoDiskToCache");
        return 0;
    }
    int b = cachevictim();
    if (!cacheflush(b)) return -1;
    CacheBuffer& buf = Vm.DiskCache[b];
    // A slot never written, or one the file could not give back, reads as silence rather
    // than as another chunk's bytes.
    if ((e.Flags & kChunkBlank) || !swapread(slotoffset(e.Segm), buf.Data, kChunkBytes))
        std::memset(buf.Data, kSilence, kChunkBytes);
    e.Flags &= uint8_t(~kChunkDirty);
    buf.Chunk = c;
    buf.Uses = 1;
    return b;
}

int cachetake() {
    if (int b = cachefind(-1); b >= 0) return b;
    int b = cachevictim();
    return cacheflush(b) ? b : -1;
}

bool swapextend(int32_t slot) {
    if (slot >= Vm.SwapFileSlots) {
        if (pc::dos_setlength(Vm.SwapHandle, long(slotoffset(slot + 1))) != 0) return false;
        Vm.SwapFileSlots = slot + 1;
    }
    if (slot >= Vm.SwapCountedSlots) {
        diskused(slotoffset(slot + 1 - Vm.SwapCountedSlots));
        Vm.SwapCountedSlots = slot + 1;
    }
    return true;
}

void swapreserve(int32_t count) {
    newchunkscoming();  // before the free slots are counted
    int32_t beyond = count - Vm.Pages.free() - (memoryslots() - Vm.MemorySlots.inuse()) -
                     (Vm.Slots.top() - Vm.Slots.inuse());
    if (beyond <= 1) return;
    int32_t target = Vm.Slots.top() + beyond;
    if (target <= Vm.SwapFileSlots || store.VmFree.Disk - slotoffset(beyond) <= kMinSwapFree) return;
    if (pc::dos_setlength(Vm.SwapHandle, long(slotoffset(target))) == 0) Vm.SwapFileSlots = target;
}

void swapshrink() {
    int32_t top = Vm.Slots.top();
    if (top < Vm.SwapFileSlots && pc::dos_setlength(Vm.SwapHandle, long(slotoffset(top))) == 0) Vm.SwapFileSlots = top;
    if (top >= Vm.SwapCountedSlots) return;
    diskused(-slotoffset(Vm.SwapCountedSlots - top));
    Vm.SwapCountedSlots = top;
}
