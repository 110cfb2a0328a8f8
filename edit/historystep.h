#pragma once
// One step of the undo history and how it is applied: the step holds the state the sample is
// not in, and applying it trades that for the present one, so the same step undoes and redoes.
#include <cstdint>
#include <string>

#include "store/chunkchain.h"
#include "store/samples.h"

// What a step gives back besides the bytes.
struct SampleState {
    int32_t Size = 0, Pos = 0, AreaStart = -1, AreaEnd = -1;
    int32_t DispStart = 0;
    int32_t Zoom = 1;
    bool Modified = false;
    SampleHeader Header{};
};

struct Step {
    int sample = kNoSample;
    std::string name;    // the command's, for the status line
    int32_t first = 0;   // the sample position of the first kept byte
    int32_t length = 0;  // the bytes kept, from first; those after them only move
    SampleState other;
    ChunkChain bytes;
};

// The width of the status line's text.
constexpr int kStatusCells = 31;

SampleState stateof(int s);
// The chain position of the step's first byte: chain and sample share the place in a chunk.
inline int32_t chainstart(const Step& st) { return st.first % kChunkBytes; }
// The chain bytes that n kept bytes need: none for none.
inline int32_t chainend(const Step& st, int32_t n) { return n == 0 ? 0 : chainstart(st) + n; }
// Trades the sample's present bytes and state for the step's and redraws what shows it; false
// (with the message) when the store had no room, and then nothing changed.
bool applystep(Step& st);
