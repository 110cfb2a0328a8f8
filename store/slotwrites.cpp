// SlotWrites: the bytes of new swap chunks written a run of neighbouring slots at a time, from
// the mapping of the chunks they copy (neighbours there too) or from silence.
#include <sys/mman.h>

#include <cstring>

#include "store/state.h"
#include "store/vm.h"
#include "store/vm_private.h"

#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22
#endif

namespace {

constexpr int64_t kRunBytes = int64_t(kSpanChunks) * kChunkBytes;

const uint8_t* silencebytes() {
    static uint8_t* bytes = [] {
        static uint8_t b[kRunBytes];
        std::memset(b, kSilence, sizeof b);
        return b;
    }();
    return bytes;
}

int32_t slotof(int32_t c) { return store.ChunkTable[size_t(c)].Segm; }

}  // namespace

void SlotWrites::copy(int sample, size_t k, int32_t from, int32_t to) {
    if (count_ == kSpanChunks) write();
    pending_[count_++] = Pending{sample, k, from, to};
}

void SlotWrites::silence(int32_t c) {
    if (count_ == kSpanChunks) write();
    pending_[count_++] = Pending{-1, 0, -1, c};
}

void SlotWrites::write() {
    size_t first = 0;
    while (first < count_) {
        // The run: the pending chunks after first whose slots, and those they copy, follow on.
        const Pending& head = pending_[first];
        const bool silent = head.from < 0;
        size_t end = first + 1;
        while (end < count_ && (pending_[end].from < 0) == silent &&
               slotof(pending_[end].to) == slotof(head.to) + int32_t(end - first) &&
               (silent || (slotof(pending_[end].from) == slotof(head.from) + int32_t(end - first) &&
                           swapmapped(pending_[end].from))))
            ++end;
        const uint8_t* bytes = silent ? silencebytes() : swapmapped(head.from);
        const int64_t count = int64_t(end - first) * kChunkBytes;
        // The pages copied from mapped first: a write from pages not yet mapped copies nothing
        // at its first try, clears what it was to fill, and tries again once they are.
        if (!silent) ::madvise(const_cast<uint8_t*>(bytes), size_t(count), MADV_POPULATE_READ);
        const bool written = swapwrite(int64_t(slotof(head.to)) * kChunkBytes, bytes, count);
        for (size_t i = first; i < end; ++i) {
            const Pending& p = pending_[i];
            if (written)
                store.ChunkTable[size_t(p.to)].Flags &= uint8_t(~(kChunkDirty | kChunkBlank));
            else if (!silent && !chunkcopy(p.from, p.to))
                samplechunkgiveback(p.sample, p.k, p.from);
        }
        first = end;
    }
    count_ = 0;
}
