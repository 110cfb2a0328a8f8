// chunkaccess: the way to sample bytes a run at a time. Finds the chunk in the sample's index
// (growing it with silence past its end; for writing, its own copy of a chunk an undo step
// holds too) and hands out a pointer into its memory slot, the EMS frame or a cache buffer.
#include "model/dialogs.h"
#include "pc/ems.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"
#include "store/vm_private.h"

namespace {

uint8_t* reach(int channel, int sample, int32_t position, Access access) {
    if (!channelunlock(channel)) return nullptr;
    const bool fill = access == Access::Fill && position % kChunkBytes == 0, write = access != Access::Read;
    const size_t k = size_t(position / kChunkBytes);
    // Only the chunk filled comes without silence, where it is the next one grown.
    const bool next = fill && sample >= 0 && sample <= kNoSample && k == store.SampleTable[sample].Chunks.size();
    int32_t c = chunkat(sample, position, true, !next), was;
    if (c >= 0 && write) c = fill ? samplechunkfresh(sample, k, &was) : samplechunkown(sample, k);
    if (c < 0) return nullptr;
    uint8_t* p = chunkpointer(channel, c, write);
    return p ? p + position % kChunkBytes : nullptr;
}

}  // namespace

bool channelunlock(int channel) {
    if (channel < 1 || channel > 3) return false;
    for (CacheBuffer& b : Vm.DiskCache)
        if (b.Lock == channel) b.Lock = 0;
    return true;
}

uint8_t* chunkpointer(int channel, int32_t c, bool write) {
    uint8_t* p;
    chunk& e = store.ChunkTable[size_t(c)];
    if (e.Where == kWhereMemory) {
        p = memoryslot(e.Segm);
    } else if (e.Where == kWhereEms) {
        pc::ems_map(uint8_t(channel - 1), uint16_t(e.Segm), Vm.EmsHandle);
        p = pc::ems_frame_page(channel - 1);
    } else if (e.Where == kWhereSwap) {
        int buffer = cacheload(c);
        if (buffer < 0) return nullptr;
        CacheBuffer& b = Vm.DiskCache[buffer];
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

uint8_t* chunkaccess(int channel, int sample, int32_t position, int32_t* remaining, Access access) {
    *remaining = kChunkBytes - position % kChunkBytes;
    return reach(channel, sample, position, access);
}

uint8_t* chunkaccess(int channel, int sample, int32_t position, int32_t* remaining, int32_t* offset, Access access) {
    *offset = position % kChunkBytes;
    return chunkaccess(channel, sample, position, remaining, access);
}

uint8_t* chunkwindow(int channel, int sample, int32_t position, int32_t* back, int32_t* forward) {
    int32_t remaining;
    uint8_t* p = chunkaccess(channel, sample, position, &remaining, Access::Write);
    *back = -(position % kChunkBytes);
    *forward = remaining - 1;
    return p;
}
