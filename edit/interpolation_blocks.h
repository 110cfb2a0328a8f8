#pragma once
// The interpolating walks' whole blocks: kBlock outputs each, all of a block's source bytes
// read before any of its outputs is written. Plain code runs on every CPU; vector code, where
// the CPU has it, takes the blocks first and leaves the plain code the steps it does not take
// and the blocks its wider reads cannot reach.
#include <cstdint>

#include "edit/interpolation.h"

constexpr uint32_t kWhole = 65536;
constexpr int32_t kBlock = 32;
// Steps up to this many source bytes go in blocks, whose 32-bit positions then cannot wrap.
constexpr int32_t kBlockStepMost = 1024;

// (prev x (65536 - f) + x x f) / 65536 rounded down, with one product: the sum is prev x 65536
// plus (x - prev) x f.
inline uint8_t mixed(int32_t prev, int32_t x, uint32_t f) { return uint8_t(prev + (((x - prev) * int32_t(f)) >> 16)); }

// One run as its blocks see it: A's window and B's, how far each reaches in the walk's
// direction (the last index forward, the lowest backward), and the step.
struct BlockRun {
    const uint8_t* src;
    uint8_t* dst;
    // B's bytes as they were, which averaging reads: dst itself where B is written in place.
    const uint8_t* dstin;
    int32_t enda, endb;
    // Backward: how far B's index 0 lies above A's in the sample.
    int32_t lead;
    int32_t whole;
    uint32_t fraction;
    bool averaging;
};

// Where a walk stands between blocks: A's index, B's and the fraction. Forward, the point lies
// f past the byte before ia; backward, f below the byte above ia.
struct WalkPoint {
    int32_t ia, ib;
    uint32_t f;
};

// The widest vector code this CPU runs (Plain: none).
BlockCode cpublockcode();
// The blocks vector code takes: forward, steps from 1 up to kBlockStepMost but every second
// byte from a whole one (Halve's, as fast in plain code); backward, every step. Each returns
// where the walk stands after its blocks.
WalkPoint forwardvectorblocks(const BlockRun& r, WalkPoint w, BlockCode code);
WalkPoint backwardvectorblocks(const BlockRun& r, WalkPoint w, BlockCode code);
