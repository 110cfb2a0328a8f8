#include "store/chunkchain.h"

#include <utility>

#include "store/samples.h"
#include "store/state.h"
#include "store/vm_private.h"

namespace {

size_t chunksfor(int32_t n) { return n <= 0 ? 0 : size_t((n - 1) / kChunkBytes + 1); }

// The links and places of the sample's chunks from its k-th on, once the list changed there.
void relink(SampleSlot& s, size_t k) {
    for (size_t i = k; i < s.Chunks.size(); ++i) {
        chunk& e = store.ChunkTable[size_t(s.Chunks[i])];
        e.Index = int32_t(i);
        e.Next = i + 1 < s.Chunks.size() ? s.Chunks[i + 1] : -1;
    }
    if (k > 0) store.ChunkTable[size_t(s.Chunks[k - 1])].Next = k < s.Chunks.size() ? s.Chunks[k] : -1;
    s.FChunk = s.Chunks.empty() ? -1 : s.Chunks.front();
}

}  // namespace

int64_t chainspan(int32_t n) { return int64_t(chunksfor(n)) * kChunkBytes; }

bool chainreserve(ChunkChain& chain, int32_t n, bool blank) {
    const size_t had = chain.chunks.size();
    if (chunksfor(n) <= had) return true;
    swapreserve(int32_t(chunksfor(n) - had));  // the swap file grows once, not a chunk at a time
    while (chain.chunks.size() < chunksfor(n)) {
        ChunkNumber c = blank ? chunkblank() : chunkalloc();
        if (c < 0) {
            chaintrim(chain, int32_t(had) * kChunkBytes);
            return false;
        }
        chain.chunks.push_back(c);
    }
    swapshrink();  // what the reservation held beyond the chunks made
    return true;
}

void chaintrim(ChunkChain& chain, int32_t n) {
    while (chain.chunks.size() > chunksfor(n)) {
        chunkrelease(chain.chunks.back());
        chain.chunks.pop_back();
    }
    swapshrink();
}

uint8_t* chainaccess(int channel, ChunkChain& chain, int32_t position, bool write, int32_t* remaining) {
    *remaining = kChunkBytes - position % kChunkBytes;
    if (position < 0 || position >= chain.capacity() || !channelunlock(channel)) return nullptr;
    ChunkNumber& c = chain.chunks[size_t(position / kChunkBytes)];
    if (write) {
        const ChunkNumber own = chunkown(c);
        if (own < 0) return nullptr;
        c = own;
        store.ChunkTable[size_t(c)].Next = -1;
    }
    uint8_t* p = chunkpointer(channel, c, write);
    return p ? p + position % kChunkBytes : nullptr;
}

bool chainshare(int sample, int32_t first, int32_t n, ChunkChain& chain) {
    chaintrim(chain, 0);
    return chainappend(sample, first, n, chain);
}

bool chainappend(int sample, int32_t first, int32_t n, ChunkChain& chain) {
    if (n <= 0) return true;
    const int32_t last = first + n - 1;
    if (chunkat(sample, last, false) < 0) return false;
    const std::vector<int32_t>& chunks = store.SampleTable[sample].Chunks;
    for (size_t k = size_t(first / kChunkBytes); k <= size_t(last / kChunkBytes); ++k) {
        ++store.ChunkTable[size_t(chunks[k])].Holders;
        chain.chunks.push_back(chunks[k]);
    }
    return true;
}

ChunkChain chainpart(const ChunkChain& chain, size_t first, size_t count) {
    ChunkChain part;
    part.chunks.assign(chain.chunks.begin() + long(first), chain.chunks.begin() + long(first + count));
    for (ChunkNumber c : part.chunks) ++store.ChunkTable[size_t(c)].Holders;
    return part;
}

bool chaintrade(int sample, int32_t first, int32_t count, ChunkChain& chain, size_t at) {
    if (count <= 0) return true;
    SampleSlot& s = store.SampleTable[sample];
    const size_t from = size_t(first), n = size_t(count);
    if (first < 0 || from + n > s.Chunks.size() || at + n > chain.chunks.size()) return false;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = from + k;
        std::swap(s.Chunks[i], chain.chunks[at + k]);
        chunk& in = store.ChunkTable[size_t(s.Chunks[i])];
        in.Index = int32_t(i);
        in.Next = i + 1 < s.Chunks.size() ? s.Chunks[i + 1] : -1;
        if (i > 0) store.ChunkTable[size_t(s.Chunks[i - 1])].Next = s.Chunks[i];
        store.ChunkTable[size_t(chain.chunks[at + k])].Next = -1;
    }
    s.FChunk = s.Chunks.front();
    return true;
}

void chunkinsert(int sample, size_t k, ChunkChain& in) {
    SampleSlot& s = store.SampleTable[sample];
    s.Chunks.insert(s.Chunks.begin() + long(k), in.chunks.begin(), in.chunks.end());
    in.chunks.clear();
    relink(s, k);
}

void chunkremove(int sample, size_t k, size_t count) {
    SampleSlot& s = store.SampleTable[sample];
    const auto first = s.Chunks.begin() + long(k), last = first + long(count);
    for (auto i = first; i != last; ++i) {
        // A chunk the history still holds is a chain's, which links none.
        store.ChunkTable[size_t(*i)].Next = -1;
        chunkrelease(*i);
    }
    s.Chunks.erase(first, last);
    relink(s, k);
    swapshrink();
}
