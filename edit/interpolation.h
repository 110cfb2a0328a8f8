#pragma once
// The interpolating operations that resample stream A into stream B, forward or backward.
#include "edit/effect_engine.h"

// Starts an interpolation pass with this step (integer part and 1/65536 fraction).
void interpolationstart(EffectState& e, int32_t integer, uint32_t fraction, bool averaging);
// The same with the step for the ratio p / q: 4 x ((p x 16384) div q).
void interpolationratio(EffectState& e, int64_t p, int64_t q, bool averaging);

// The code the walks' blocks run: plain code, which every CPU runs, or vector code: AVX2, or
// AVX-512 with its byte permutes. They run the widest the CPU has (as from the start) up to
// the one asked for; returns the one that now runs. Tests compare them.
enum class BlockCode { Plain, Avx2, Avx512 };
BlockCode interpolationcode(BlockCode most);

// A forward (B written behind A), B backward (written ahead of A, A slower).
void forwardinterpolation(EffectState& e, Window& a, Window& b);
void backwardinterpolation(EffectState& e, Window& a, Window& b);
