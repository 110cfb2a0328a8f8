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
// Blank: new chunks whose every byte the caller writes before any is read, not filled with
// silence first where that is a pass of its own.
bool chainreserve(ChunkChain& chain, int32_t n, bool blank = false);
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
// A chain of count of chain's chunks from index first on, which the two then share.
ChunkChain chainpart(const ChunkChain& chain, size_t first, size_t count);
// The chain takes on, after its own chunks, the sample's chunks that hold its n bytes from
// first on, as they are, sharing them with it; false when the sample's chunks can not reach
// that far.
bool chainappend(int sample, int32_t first, int32_t n, ChunkChain& chain);
// The sample's list takes in's chunks over, before its chunk k (k at most its length), and in
// is left empty / count chunks leave the list from its chunk k on, the sample giving them up:
// every byte after them moves by whole chunks, and none is copied.
void chunkinsert(int sample, size_t k, ChunkChain& in);
void chunkremove(int sample, size_t k, size_t count);
