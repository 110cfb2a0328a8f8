// Chunks held by more than one holder: an undo step takes the chunks of the range a change may
// alter as they are, and the sample's writer gets its own copy of a chunk the first time it
// writes it. So a change costs one copy of what it writes, made as it writes it, and the bytes
// it never wrote stay one chunk for both.
#include <cstring>

#include "pc/ems.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"
#include "store/vm_private.h"

namespace {

// Chunk from's bytes into the new chunk to, whole: straight between memory slots, else through
// a buffer of the bytes as they are now. False when the swap file took no more, and no buffer
// can hold the bytes till it does.
bool chunkcopy(int32_t from, int32_t to) {
    static uint8_t bounce[kChunkBytes];
    const chunk& source = store.ChunkTable[size_t(from)];
    chunk& target = store.ChunkTable[size_t(to)];
    if (source.Where == kWhereMemory && target.Where == kWhereMemory) {
        std::memcpy(memoryslot(target.Segm), memoryslot(source.Segm), kChunkBytes);
        return true;
    }
    if (const uint8_t* p = chunkbytes(source))
        std::memcpy(bounce, p, kChunkBytes);
    else if (int b = cachefind(from); b >= 0)
        std::memcpy(bounce, Vm.DiskCache[b].Data, kChunkBytes);
    else if ((source.Flags & kChunkBlank) || !swapread(int64_t(source.Segm) * kChunkBytes, bounce, kChunkBytes))
        std::memset(bounce, kSilence, kChunkBytes);
    if (uint8_t* p = chunkbytes(target)) {
        std::memcpy(p, bounce, kChunkBytes);
    } else if (swapwrite(int64_t(target.Segm) * kChunkBytes, bounce, kChunkBytes)) {
        target.Flags &= uint8_t(~(kChunkDirty | kChunkBlank));
    } else {
        // The bytes wait in a buffer, dirty, for a later write-back.
        const int b = cachetake();
        if (b < 0) return false;
        std::memcpy(Vm.DiskCache[b].Data, bounce, kChunkBytes);
        Vm.DiskCache[b].Chunk = to;
        Vm.DiskCache[b].Uses = 0;
        target.Flags |= kChunkDirty;
    }
    return true;
}

}  // namespace

uint8_t* chunkbytes(const chunk& e) {
    if (e.Where == kWhereMemory) return memoryslot(e.Segm);
    if (e.Where != kWhereEms) return nullptr;
    pc::ems_map(kFillPage, uint16_t(e.Segm), Vm.EmsHandle);
    return pc::ems_frame_page(kFillPage);
}

namespace {

// Chunk c for a holder that writes it: where others hold it too, a new chunk, which gets c's
// bytes unless the holder fills it whole and the new chunk is in memory (elsewhere it may be
// a blank swap chunk, which a walk does not reach in place: the copy costs nothing there that
// the walk would not pay). *fresh says which.
int32_t owned(int32_t c, bool fills, bool* fresh) {
    *fresh = false;
    if (store.ChunkTable[size_t(c)].Holders <= 1) return c;
    newchunkscoming();  // which may leave c to this holder alone
    if (store.ChunkTable[size_t(c)].Holders <= 1) return c;
    const int32_t copy = chunkblank();
    if (copy < 0) return -1;
    *fresh = fills && store.ChunkTable[size_t(copy)].Where == kWhereMemory;
    if (!*fresh && !chunkcopy(c, copy)) {
        chunkrelease(copy);
        swapshrink();
        return -1;
    }
    --store.ChunkTable[size_t(c)].Holders;
    return copy;
}

// The sample's chunk k made its own, and counted as written.
int32_t sampleowned(int sample, size_t k, bool fills, int32_t* was) {
    ++Vm.Writes[sample];
    SampleSlot& s = store.SampleTable[sample];
    const int32_t c = s.Chunks[k];
    bool fresh;
    const int32_t own = owned(c, fills, &fresh);
    *was = fresh ? c : -1;
    if (own == c || own < 0) return own;
    s.Chunks[k] = own;
    chunk& e = store.ChunkTable[size_t(own)];
    e.Index = int32_t(k);
    e.Next = k + 1 < s.Chunks.size() ? s.Chunks[k + 1] : -1;
    if (k > 0) store.ChunkTable[size_t(s.Chunks[k - 1])].Next = own;
    s.FChunk = s.Chunks.front();
    return own;
}

}  // namespace

int32_t chunkown(int32_t c) {
    bool fresh;
    return owned(c, false, &fresh);
}

uint64_t samplewrites(int sample) { return sample >= 0 && sample <= kSlots ? Vm.Writes[sample] : 0; }

int32_t samplechunkown(int sample, size_t k) {
    int32_t was;
    return sampleowned(sample, k, false, &was);
}

int32_t samplechunkfresh(int sample, size_t k, int32_t* was) { return sampleowned(sample, k, true, was); }

void samplechunkrefill(int sample, size_t k, int32_t was) {
    chunkcopy(was, store.SampleTable[sample].Chunks[k]);  // memory to memory: it cannot fail
}
