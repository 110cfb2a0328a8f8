#pragma once
// Chains of chunks that belong to no sample: bytes kept aside (the undo history's) that live
// in EMS or the swap file as the samples do, and count in the store's free figures.
#include <cstdint>
#include <vector>

#include "store/vm.h"

using ChunkNumber = decltype(chunkalloc());

struct ChunkChain {
    std::vector<ChunkNumber> chunks;

    int32_t capacity() const { return int32_t(chunks.size()) * kChunkBytes; }
};

// The bytes of the chunks that n bytes of a chain take.
int64_t chainspan(int32_t n);
// Grows the chain to hold at least n bytes; when the store runs out it stays as it was (false).
bool chainreserve(ChunkChain& chain, int32_t n);
// Gives back the chunks past the first n bytes (0: all of them).
void chaintrim(ChunkChain& chain, int32_t n);
// Byte position of the chain through channel 1..3 and the bytes left in its chunk; null past
// the chain's end. Written, a chunk the chain shares becomes its own copy first.
uint8_t* chainaccess(int channel, ChunkChain& chain, int32_t position, bool write, int32_t* remaining);
// The chain takes the sample's chunks that hold its n bytes from first, as they are, sharing
// them with it (the chain position of byte first is first % kChunkBytes); false when the
// sample's chunks can not reach that far.
bool chainshare(int sample, int32_t first, int32_t n, ChunkChain& chain);
// Trades count whole chunks of the sample, from its chunk number first on, for the chain's
// chunks from index at, one for one: each side then holds the other's bytes, and no byte
// moved. False (and nothing traded) when the sample's chain does not reach that far.
bool chaintrade(int sample, int32_t first, int32_t count, ChunkChain& chain, size_t at);
// Puts the chunks in into the sample's list before its chunk k (k at most its length), each
// then held by the sample too / takes count chunks out of the list from its chunk k on, each
// given up by the sample: every byte after them moves by whole chunks, and none is copied.
void chunkinsert(int sample, size_t k, const std::vector<ChunkNumber>& in);
void chunkremove(int sample, size_t k, size_t count);
