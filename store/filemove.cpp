// vmread and vmwrite: whole blocks between an open file and a sample with one copy of each
// byte, as cp makes. A run of chunks next to each other in memory takes one read or write of
// the file; a chunk in EMS or a cache buffer is read into or written from in place; whole swap
// chunks outside the cache move between the file and the swap file in the kernel. vmfill has
// the bytes made in place the same way, and vmeach hands them over where they lie, the swap
// chunks' through a buffer.
#include <algorithm>
#include <cstring>
#include <vector>

#include "pc/dos.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"
#include "store/vm_private.h"

namespace {

// The bytes a block may move from position on: no further than a Size can reach.
int32_t reachable(int32_t position, int32_t n) {
    if (position < 0 || n <= 0) return 0;
    return std::min(n, kMaxSampleBytes - position);
}

// Where the sample's bytes from position on lie together, for reading or writing: a pointer
// and how many of the n wanted follow it in memory (a run of memory slots, an EMS page, a
// cache buffer); or null with the whole swap chunks there are in a row at their slot (*slot),
// for a copy in the kernel. Writing makes the chunks the sample's own. count 0: the store ran
// out.
struct Piece {
    uint8_t* bytes = nullptr;
    int64_t slot = -1;
    int32_t count = 0;
};

Piece pieceat(int sample, int32_t position, int32_t n, bool write) {
    const size_t k = size_t(position / kChunkBytes);
    const int32_t offset = position % kChunkBytes, inchunk = std::min(kChunkBytes - offset, n);
    int32_t c = chunkat(sample, position, false);
    if (c >= 0 && write) c = samplechunkown(sample, k);
    if (c < 0) return {};
    const std::vector<int32_t>& chunks = store.SampleTable[sample].Chunks;
    const chunk& e = store.ChunkTable[size_t(c)];
    if (e.Where == kWhereMemory) {
        Piece p{memoryslot(e.Segm) + offset, -1, inchunk};
        for (size_t i = k + 1; p.count < n && i < chunks.size(); ++i) {
            const chunk& next = store.ChunkTable[size_t(chunks[i])];
            if (next.Where != kWhereMemory || (write && next.Holders > 1) || memoryslot(next.Segm) != p.bytes + p.count)
                break;
            p.count += std::min(kChunkBytes, n - p.count);
        }
        return p;
    }
    if (uint8_t* bytes = chunkbytes(e)) return {bytes + offset, -1, inchunk};
    const int b = cachefind(c);
    const bool whole = offset == 0 && inchunk == kChunkBytes;
    if (b >= 0 || !whole || (!write && (e.Flags & kChunkBlank))) {
        // Part of a chunk keeps the rest of it, and a blank one reads as silence: through the cache.
        const int loaded = b >= 0 ? b : cacheload(c);
        if (loaded < 0) return {};
        if (write) store.ChunkTable[size_t(c)].Flags |= kChunkDirty;
        return {Vm.DiskCache[loaded].Data + offset, -1, inchunk};
    }
    Piece p{nullptr, int64_t(e.Segm) * kChunkBytes, kChunkBytes};
    for (size_t i = k + 1; n - p.count >= kChunkBytes && i < chunks.size(); ++i) {
        const chunk& next = store.ChunkTable[size_t(chunks[i])];
        const bool blank = !write && (next.Flags & kChunkBlank);
        if (next.Where != kWhereSwap || (write && next.Holders > 1) || blank || cachefind(chunks[i]) >= 0 ||
            int64_t(next.Segm) * kChunkBytes != p.slot + p.count)
            break;
        p.count += kChunkBytes;
    }
    return p;
}

// The swap chunks a copy into them filled: written now; a chunk it filled only in part (the
// file ended) has silence after the bytes.
void copiedin(int sample, int32_t position, int64_t got) {
    const std::vector<int32_t>& chunks = store.SampleTable[sample].Chunks;
    for (int64_t at = 0; at < got; at += kChunkBytes) {
        chunk& e = store.ChunkTable[size_t(chunks[size_t((position + at) / kChunkBytes)])];
        e.Flags &= uint8_t(~(kChunkDirty | kChunkBlank));
        const int64_t filled = std::min<int64_t>(kChunkBytes, got - at);
        if (filled < kChunkBytes) {
            static uint8_t silence[kChunkBytes];
            std::memset(silence, kSilence, sizeof silence);
            swapwrite(int64_t(e.Segm) * kChunkBytes + filled, silence, kChunkBytes - filled);
        }
    }
}

}  // namespace

int32_t vmread(int sample, int32_t position, int handle, int32_t n) {
    n = reachable(position, n);
    const BlankGrowth grown = growblank(sample, position, n);  // the block's new chunks in one go
    int32_t done = 0;
    bool failed = false;
    while (done < n) {
        const Piece p = pieceat(sample, position + done, n - done, true);
        if (p.count == 0) break;
        long got;
        if (p.bytes) {
            got = pc::dos_read(handle, p.bytes, static_cast<unsigned long>(p.count));
        } else {
            long long at = p.slot;
            got = pc::dos_copyrange(handle, nullptr, Vm.SwapHandle, &at, static_cast<unsigned long>(p.count));
            if (got > 0) copiedin(sample, position + done, got);
        }
        failed = got < 0;
        if (failed) break;
        done += int32_t(got);
        if (got < p.count) break;  // the file's end
    }
    blankfilled(grown, position + done);
    return failed && done == 0 ? -1 : done;
}

int32_t vmwrite(int sample, int32_t position, int handle, int32_t n) {
    n = reachable(position, n);
    int32_t done = 0;
    while (done < n) {
        const Piece p = pieceat(sample, position + done, n - done, false);
        if (p.count == 0) break;
        for (int32_t moved = 0; moved < p.count;) {
            long put;
            if (p.bytes) {
                put = pc::dos_write(handle, p.bytes + moved, static_cast<unsigned long>(p.count - moved));
            } else {
                long long at = p.slot + moved;
                put = pc::dos_copyrange(Vm.SwapHandle, &at, handle, nullptr,
                                        static_cast<unsigned long>(p.count - moved));
            }
            if (put <= 0) return -1;
            moved += int32_t(put);
        }
        done += p.count;
    }
    return done;
}

int32_t vmfill(int sample, int32_t position, int32_t n, const BlockFiller& fill) {
    n = reachable(position, n);
    const BlankGrowth grown = growblank(sample, position, n);  // the block's new chunks in one go
    std::vector<uint8_t> bounce;
    int32_t done = 0;
    while (done < n) {
        const Piece p = pieceat(sample, position + done, n - done, true);
        if (p.count == 0) break;
        int32_t made;
        if (p.bytes) {
            made = fill(p.bytes, p.count);
        } else {
            bounce.resize(size_t(p.count));
            made = fill(bounce.data(), p.count);
            if (made > 0 && !swapwrite(p.slot, bounce.data(), made)) break;
            if (made > 0) copiedin(sample, position + done, made);
        }
        done += std::max(made, 0);
        if (made < p.count) break;  // what the bytes come from ended
    }
    blankfilled(grown, position + done);
    return done;
}

int32_t vmeach(int sample, int32_t position, int32_t n, const BlockTaker& take) {
    n = reachable(position, n);
    std::vector<uint8_t> bounce;
    int32_t done = 0;
    while (done < n) {
        const Piece p = pieceat(sample, position + done, n - done, false);
        if (p.count == 0) break;
        const uint8_t* bytes = p.bytes;
        if (!bytes) {
            bounce.resize(size_t(p.count));
            if (!swapread(p.slot, bounce.data(), p.count)) break;
            bytes = bounce.data();
        }
        if (!take(bytes, p.count)) break;
        done += p.count;
    }
    return done;
}
