// vmput and vmget: whole blocks between memory and a sample. A chunk in memory, EMS or a cache
// buffer is copied there; swap chunks outside the cache move straight to and from their
// slots, neighbouring slots in one transfer, so that loading and saving cost about what
// reading and writing the file does.
#include <algorithm>
#include <cstring>

#include "pc/ems.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"
#include "store/vm_private.h"

namespace {

// Slots next to each other in the file with their bytes next to each other in memory,
// moved in one transfer once the run ends.
template <typename Byte>
struct SlotRun {
    int64_t offset = 0;
    Byte* bytes = nullptr;
    int64_t count = 0;

    // Adds the piece when it continues the run; false when the run must be moved first.
    bool extend(int64_t at, Byte* piece, int32_t n) {
        if (count == 0) {
            offset = at;
            bytes = piece;
        } else if (at != offset + count || piece != bytes + count) {
            return false;
        }
        count += n;
        return true;
    }
};

int64_t slotbyte(const chunk& e, int32_t offset) { return int64_t(e.Segm) * kChunkBytes + offset; }

// The bytes a block may move from position on: no further than a Size can reach.
int32_t reachable(int32_t position, int32_t n) {
    if (position < 0 || n <= 0) return 0;
    return std::min(n, kMaxSampleBytes - position);
}

void putrun(SlotRun<const uint8_t>& run) {
    if (run.count > 0) swapwrite(run.offset, run.bytes, run.count);
    run = {};
}

void getrun(SlotRun<uint8_t>& run) {
    // Bytes the file could not give back read as silence.
    if (run.count > 0 && !swapread(run.offset, run.bytes, run.count))
        std::memset(run.bytes, kSilence, size_t(run.count));
    run = {};
}

}  // namespace

int32_t vmput(int sample, int32_t position, const uint8_t* bytes, int32_t n) {
    n = reachable(position, n);
    const BlankGrowth grown = growblank(sample, position, n);  // the block's new chunks in one go
    SlotRun<const uint8_t> run;
    int32_t done = 0;
    while (done < n) {
        int32_t at = position + done;
        int32_t c = chunkat(sample, at, false);
        if (c >= 0) c = samplechunkown(sample, size_t(at / kChunkBytes));
        if (c < 0) break;
        chunk& e = store.ChunkTable[size_t(c)];
        int32_t offset = at % kChunkBytes, piece = std::min(kChunkBytes - offset, n - done);
        const uint8_t* from = bytes + done;
        int b = e.Where == kWhereSwap ? cachefind(c) : -1;
        if (uint8_t* p = chunkbytes(e)) {
            std::memcpy(p + offset, from, size_t(piece));
        } else if (b < 0 && piece == kChunkBytes) {
            if (!run.extend(slotbyte(e, 0), from, piece)) {
                putrun(run);
                run.extend(slotbyte(e, 0), from, piece);
            }
            e.Flags &= uint8_t(~(kChunkDirty | kChunkBlank));
        } else {
            // Part of a chunk keeps the rest of it: through the cache.
            if (b < 0) b = cacheload(c);
            if (b < 0) break;
            std::memcpy(Vm.DiskCache[b].Data + offset, from, size_t(piece));
            e.Flags |= kChunkDirty;
        }
        done += piece;
    }
    putrun(run);
    blankfilled(grown, position + done);
    return done;
}

int32_t vmget(int sample, int32_t position, uint8_t* bytes, int32_t n) {
    n = reachable(position, n);
    SlotRun<uint8_t> run;
    int32_t done = 0;
    while (done < n) {
        int32_t at = position + done;
        int32_t c = chunkat(sample, at, false);
        if (c < 0) break;
        const chunk& e = store.ChunkTable[size_t(c)];
        int32_t offset = at % kChunkBytes, piece = std::min(kChunkBytes - offset, n - done);
        uint8_t* to = bytes + done;
        int b = e.Where == kWhereSwap ? cachefind(c) : -1;
        if (const uint8_t* p = chunkbytes(e)) {
            std::memcpy(to, p + offset, size_t(piece));
        } else if (b >= 0) {
            std::memcpy(to, Vm.DiskCache[b].Data + offset, size_t(piece));
        } else if (e.Flags & kChunkBlank) {
            std::memset(to, kSilence, size_t(piece));
        } else if (!run.extend(slotbyte(e, offset), to, piece)) {
            getrun(run);
            run.extend(slotbyte(e, offset), to, piece);
        }
        done += piece;
    }
    getrun(run);
    return done;
}
