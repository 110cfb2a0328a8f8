#pragma once
// Moving a step's bytes between a sample and the chain that keeps them, and a sample's bytes
// within it. The chain holds the
// sample's byte at at chain position at % kChunkBytes + (at - first), so both sides of every
// run end at the same chunk edge and a run is one plain copy.
#include <cstdint>

#include "store/chunkchain.h"

enum class Transfer {
    Keep,      // sample to chain
    Give,      // chain to sample
    Exchange,  // each side takes the other's bytes
    Compare,   // true only when both sides hold the same bytes
};

// A walk that copies many bytes (an undo that gives back or shifts hundreds of MiB) shows the
// status box before each run that reaches a new percentage, as the other long jobs do, so that
// the pump runs meanwhile: the bytes moved so far of all it moves.
struct ShownWork {
    int64_t done = 0, total = 0;
    int shown = -1;  // the percentage the box shows
};

// n bytes from sample position at and chain position from; false when the store failed.
bool transfer(Transfer how, int sample, int32_t at, ChunkChain& chain, int32_t from, int32_t n,
              ShownWork* shown = nullptr);

// Moves n bytes of the sample from position from to position to, either way.
bool shift(int sample, int32_t from, int32_t to, int32_t n, ShownWork* shown = nullptr);

// Moves every byte of the sample from position at on up by in's whole chunks, copying at most
// one chunk: the list takes in's chunks over after at's chunk (in its place, where at begins
// one), and the rest of at's chunk is copied up into the last of them. The bytes from at on to
// the first moved one are then in's, but for those that share at's chunk. False, with the list
// as it was (and in's chunks given up), when the store failed.
bool chunksup(int sample, int32_t at, ChunkChain& in);
// The other way: every byte from at + count chunks on moves down to at. The rest of at's chunk
// is copied down first, then the count chunks after at's (from it, where at begins one) go.
bool chunksdown(int sample, int32_t at, int32_t count);
