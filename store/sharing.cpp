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

// Straight between memory slots, else through a buffer of the bytes as they are now.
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

uint8_t* chunkbytes(const chunk& e) {
    if (e.Where == kWhereMemory) return memoryslot(e.Segm);
    if (e.Where != kWhereEms) return nullptr;
    pc::ems_map(kFillPage, uint16_t(e.Segm), Vm.EmsHandle);
    return pc::ems_frame_page(kFillPage);
}

namespace {

// How a chunk that others hold too gets its bytes for the holder that writes it: Silence is
// None for a swap chunk, which needs bytes on the file before the walk reaches it in place.
enum class Copy { Made, None, Later, Silence };

// Chunk c for a holder that writes it: where others hold it too, a new chunk, which gets c's
// bytes unless the holder fills it whole and the new chunk is in memory; where later may hold
// writes between swap chunks back, once the holder has given them to later: c's bytes, or for
// a holder that fills it whole silence, which a write makes from a buffer at hand where c's
// bytes come from the file. *copy says which.
int32_t owned(int32_t c, bool fills, bool later, Copy* copy) {
    *copy = Copy::Made;
    if (store.ChunkTable[size_t(c)].Holders <= 1) return c;
    newchunkscoming();  // which may leave c to this holder alone
    if (store.ChunkTable[size_t(c)].Holders <= 1) return c;
    const int32_t own = chunkblank();
    if (own < 0) return -1;
    const chunk& e = store.ChunkTable[size_t(own)];
    if (fills && e.Where == kWhereMemory)
        *copy = Copy::None;
    else if (later && e.Where == kWhereSwap && swapmapped(c))
        *copy = fills ? Copy::Silence : Copy::Later;
    if (*copy == Copy::Made && !chunkcopy(c, own)) {
        chunkrelease(own);
        swapshrink();
        return -1;
    }
    --store.ChunkTable[size_t(c)].Holders;
    return own;
}

// Chunk c as the sample's chunk k, linked to its neighbours.
void samplechunkput(int sample, size_t k, int32_t c) {
    SampleSlot& s = store.SampleTable[sample];
    s.Chunks[k] = c;
    chunk& e = store.ChunkTable[size_t(c)];
    e.Index = int32_t(k);
    e.Next = k + 1 < s.Chunks.size() ? s.Chunks[k + 1] : -1;
    if (k > 0) store.ChunkTable[size_t(s.Chunks[k - 1])].Next = c;
    s.FChunk = s.Chunks.front();
}

// The sample's chunk k made its own, and counted as written.
int32_t sampleowned(int sample, size_t k, bool fills, int32_t* was, SlotWrites* later) {
    ++Vm.Writes[sample];
    const int32_t c = store.SampleTable[sample].Chunks[k];
    Copy copy;
    const int32_t own = owned(c, fills, later != nullptr, &copy);
    *was = copy == Copy::None || copy == Copy::Silence ? c : -1;
    if (own == c || own < 0) return own;
    samplechunkput(sample, k, own);
    if (copy == Copy::Later) later->copy(sample, k, c, own);
    if (copy == Copy::Silence) later->silence(own);
    return own;
}

}  // namespace

int32_t chunkown(int32_t c) {
    Copy copy;
    return owned(c, false, false, &copy);
}

uint64_t samplewrites(int sample) { return sample >= 0 && sample <= kSlots ? Vm.Writes[sample] : 0; }

int32_t samplechunkown(int sample, size_t k, SlotWrites* later) {
    int32_t was;
    return sampleowned(sample, k, false, &was, later);
}

int32_t samplechunkfresh(int sample, size_t k, int32_t* was, SlotWrites* later) {
    return sampleowned(sample, k, true, was, later);
}

void samplechunkgiveback(int sample, size_t k, int32_t was) {
    const int32_t own = store.SampleTable[sample].Chunks[k];
    ++store.ChunkTable[size_t(was)].Holders;
    samplechunkput(sample, k, was);
    chunkrelease(own);
}

void samplechunkrefill(int sample, size_t k, int32_t was) {
    // Memory to memory it cannot fail; a swap chunk that cannot have the bytes gives way to was.
    if (!chunkcopy(was, store.SampleTable[sample].Chunks[k])) samplechunkgiveback(sample, k, was);
}
