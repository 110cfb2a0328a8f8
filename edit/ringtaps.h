#pragma once
// Reverb's and Flanging's ring of the last 256 input bytes, laid out as a line: the ring's
// bytes oldest first, then a block of the run's own input, so that each tap of the block's
// byte j is line[kRingBytes + j - delay] with a delay of 0..255, and the taps read the input
// even when the run is written in place.
#include <cstdint>

#include "edit/effect_engine.h"

constexpr int32_t kRingBytes = 256;
constexpr int32_t kRingBlock = 4096;

struct RingLine {
    // Past the block, a ring's length more: Flanging's words read a whole ring on from the
    // word that most of their lanes take, for the lanes whose delay wrapped round; those lanes'
    // own bytes are the block's, and the rest are never used.
    uint8_t bytes[kRingBytes + kRingBlock + kRingBytes];
};

// A byte and its three taps, summed and halved around the centre.
inline uint8_t ringsum(int x, int t1, int t2, int t3) { return clampbyte((x + t1 + t2 + t3) / 2 - 128); }

// Flanging over n bytes of the line's block: the ring's write slot at the block's start is ring,
// and each read point phase[k] (its slot the high byte) moves steps[k] per byte; the phases
// move on past the block.
void sweptbytes(const RingLine& line, uint8_t* out, int32_t n, uint8_t ring, uint16_t (&phase)[3],
                const uint16_t (&steps)[3]);
