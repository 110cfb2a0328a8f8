// chunkaccess: the only way to sample bytes. Walks the sample's chain (growing it with
// silence past its end) and hands out a pointer into the EMS frame or a cache buffer.
#include "gui/dialogs.h"
#include "pc/ems.h"
#include "store/samples.h"
#include "store/vm.h"
#include "store/vm_private.h"

namespace {

// The chunk holding the byte, after the chain has grown to reach it; -1 when memory ran out
// or the request names no sample in use.
int16_t chunkat(int sample, int32_t position) {
    if (sample < 0 || sample > kNoSample || position < 0) return -1;
    const SampleSlot& s = SampleTable[sample];
    if (s.Zoom == 0 || s.FChunk < 0 || s.FChunk >= kChunks) return -1;
    int16_t c = s.FChunk;
    for (int32_t step = position / kChunkBytes; step > 0; --step) {
        if (ChunkTable[c].Next < 0) {
            int16_t grown = chunkalloc();
            if (grown < 0) return -1;
            ChunkTable[c].Next = grown;
        }
        c = ChunkTable[c].Next;
    }
    return c;
}

uint8_t* reach(int channel, int sample, int32_t position) {
    if (!channelunlock(channel)) return nullptr;
    bool write = sample >= kWrite;
    if (write) sample -= kWrite;
    int16_t c = chunkat(sample, position);
    if (c < 0) return nullptr;
    uint8_t* p = chunkpointer(channel, c, write);
    return p ? p + position % kChunkBytes : nullptr;
}

}  // namespace

bool channelunlock(int channel) {
    if (channel < 1 || channel > 3) return false;
    for (CacheBuffer& b : DiskCache)
        if (b.Lock == channel) b.Lock = 0;
    return true;
}

uint8_t* chunkpointer(int channel, int16_t c, bool write) {
    uint8_t* p;
    chunk& e = ChunkTable[c];
    if (e.Where == kWhereEms) {
        pc::ems_map(uint8_t(channel - 1), e.Segm, Vm.EmsHandle);
        p = pc::ems_frame_page(channel - 1);
    } else if (e.Where == kWhereSwap) {
        int buffer = cacheload(c);
        if (buffer < 0) return nullptr;
        CacheBuffer& b = DiskCache[buffer];
        b.Lock = uint8_t(channel);
        if (b.Uses < 99) ++b.Uses;
        p = b.Data;
    } else {
        showprogress("?? ERROR ??\nChunk in %i!", e.Where);
        return nullptr;
    }
    if (write) e.Flags |= kChunkDirty;
    return p;
}

uint8_t* chunkaccess(int channel, int sample, int32_t position, int32_t* remaining) {
    *remaining = kChunkBytes - position % kChunkBytes;
    return reach(channel, sample, position);
}

uint8_t* chunkaccess(int channel, int sample, int32_t position, int32_t* remaining, int32_t* offset) {
    *offset = position % kChunkBytes;
    return chunkaccess(channel, sample, position, remaining);
}

uint8_t* chunkwindow(int channel, int sample, int32_t position, int32_t* back, int32_t* forward) {
    int32_t remaining;
    uint8_t* p = chunkaccess(channel, sample % kWrite + kWrite, position, &remaining);
    *back = -(position % kChunkBytes);
    *forward = remaining - 1;
    return p;
}
