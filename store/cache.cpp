// The cache of swap-file chunks: four buffers, given up most-used first among those no
// channel holds a pointer into, written back only when dirty.
#include <cstring>

#include "gui/dialogs.h"
#include "pc/dos.h"
#include "store/vm.h"
#include "store/vm_private.h"

CacheBuffer DiskCache[kCacheBuffers];

namespace {

constexpr int kTransferTries = 5;

long slotoffset(uint16_t slot) { return long(slot) * kChunkBytes; }

// The unlocked buffer with the highest Uses, the lowest number on a tie.
int cachevictim() {
    int best = -1;
    for (int b = 0; b < kCacheBuffers; ++b)
        if (DiskCache[b].Lock == 0 && (best < 0 || DiskCache[b].Uses > DiskCache[best].Uses)) best = b;
    if (best >= 0) return best;
    msgbox("?? ERROR ??\ncache1");
    return 0;
}

}  // namespace

bool cacheflush(int b) {
    CacheBuffer& buf = DiskCache[b];
    if (buf.Chunk >= 0 && (ChunkTable[buf.Chunk].Flags & kChunkDirty)) {
        chunk& c = ChunkTable[buf.Chunk];
        bool written = false;
        for (int t = 0; t < kTransferTries && !written; ++t) {
            pc::dos_seek(Vm.SwapHandle, slotoffset(c.Segm), 0);
            written = pc::dos_write(Vm.SwapHandle, buf.Data, kChunkBytes) == kChunkBytes;
        }
        // The bytes stay in the buffer, dirty, until a later flush gets them to the file.
        if (!written) {
            msgbox("Disk full: the swap file could not be written.");
            vmfreespace();
            MemoryChanged = true;
            return false;
        }
        c.Flags &= uint8_t(~kChunkDirty);
    }
    buf.Chunk = -1;
    buf.Uses = 0;
    return true;
}

int cacheload(int16_t c) {
    for (int b = 0; b < kCacheBuffers; ++b)
        if (DiskCache[b].Chunk == c) return b;
    if (ChunkTable[c].Where != kWhereSwap) {
        showprogress("?? ERROR ??\nNoDiskToCache");
        return 0;
    }
    int b = cachevictim();
    if (!cacheflush(b)) return -1;
    CacheBuffer& buf = DiskCache[b];
    long got = -1;
    for (int t = 0; t < kTransferTries && got != kChunkBytes; ++t) {
        pc::dos_seek(Vm.SwapHandle, slotoffset(ChunkTable[c].Segm), 0);
        got = pc::dos_read(Vm.SwapHandle, buf.Data, kChunkBytes);
    }
    // A slot the file could not give back reads as silence rather than another chunk's bytes.
    if (got != kChunkBytes) std::memset(buf.Data + (got > 0 ? got : 0), kSilence, kChunkBytes - (got > 0 ? got : 0));
    ChunkTable[c].Flags &= uint8_t(~kChunkDirty);
    buf.Chunk = c;
    buf.Uses = 1;
    return b;
}

int cachetake() {
    for (int b = 0; b < kCacheBuffers; ++b)
        if (DiskCache[b].Chunk == -1) return b;
    int b = cachevictim();
    return cacheflush(b) ? b : -1;
}

bool swapextend(uint16_t slot) { return pc::dos_reserve(Vm.SwapHandle, slotoffset(slot), kChunkBytes) == 0; }

void swapshrink() {
    int top = kSwapSlots - 1;
    while (top >= 0 && SwapSlotMap[top] == 0) --top;
    long length = slotoffset(uint16_t(top + 1));
    if (pc::dos_length(Vm.SwapHandle) != length) pc::dos_truncate(Vm.SwapHandle, length);
}
