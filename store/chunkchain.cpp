#include "store/chunkchain.h"

#include "store/samples.h"
#include "store/vm_private.h"

namespace {

size_t chunksfor(int32_t n) { return n <= 0 ? 0 : size_t((n - 1) / kChunkBytes + 1); }

}  // namespace

int64_t chainspan(int32_t n) { return int64_t(chunksfor(n)) * kChunkBytes; }

bool chainreserve(ChunkChain& chain, int32_t n) {
    const size_t had = chain.chunks.size();
    while (chain.chunks.size() < chunksfor(n)) {
        ChunkNumber c = chunkalloc();
        if (c < 0) {
            chaintrim(chain, int32_t(had) * kChunkBytes);
            return false;
        }
        chain.chunks.push_back(c);
    }
    return true;
}

void chaintrim(ChunkChain& chain, int32_t n) {
    while (chain.chunks.size() > chunksfor(n)) {
        chunkfree(chain.chunks.back());
        chain.chunks.pop_back();
    }
}

uint8_t* chainaccess(int channel, const ChunkChain& chain, int32_t position, bool write, int32_t* remaining) {
    *remaining = kChunkBytes - position % kChunkBytes;
    if (position < 0 || position >= chain.capacity() || !channelunlock(channel)) return nullptr;
    uint8_t* p = chunkpointer(channel, chain.chunks[size_t(position / kChunkBytes)], write);
    return p ? p + position % kChunkBytes : nullptr;
}

bool chaintrade(int sample, int32_t first, int32_t count, ChunkChain& chain, size_t at) {
    if (count <= 0) return true;
    if (at + size_t(count) > chain.chunks.size()) return false;
    SampleSlot& s = SampleTable[sample];
    ChunkNumber before = -1, c = s.FChunk;
    for (int32_t k = 0; k < first && c >= 0; ++k) before = c, c = ChunkTable[c].Next;
    ChunkNumber last = c;
    for (int32_t k = 1; k < count && last >= 0; ++k) last = ChunkTable[last].Next;
    if (c < 0 || last < 0) return false;
    for (int32_t k = 0; k < count; ++k) {
        const ChunkNumber next = ChunkTable[c].Next, kept = chain.chunks[at + size_t(k)];
        ChunkTable[kept].Next = next;
        ChunkTable[c].Next = -1;
        if (before < 0) s.FChunk = kept;
        else ChunkTable[before].Next = kept;
        chain.chunks[at + size_t(k)] = c;
        before = kept;
        c = next;
    }
    return true;
}
