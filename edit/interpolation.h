#pragma once
// The interpolating operations that resample stream A into stream B, forward or backward.
#include "edit/effect_engine.h"

// Starts an interpolation pass with this step (integer part and 1/65536 fraction).
void interpolationstart(EffectState& e, int32_t integer, uint32_t fraction, bool averaging);
// The same with the step for the ratio p / q: 4 x ((p x 16384) div q).
void interpolationratio(EffectState& e, int64_t p, int64_t q, bool averaging);

// The walks' blocks in the CPU's vector code where it has it (as from the start), or in plain
// code on every CPU; returns whether vector code now runs. Tests compare the two.
bool interpolationvectors(bool wanted);

// A forward (B written behind A), B backward (written ahead of A, A slower).
void forwardinterpolation(EffectState& e, Window& a, Window& b);
void backwardinterpolation(EffectState& e, Window& a, Window& b);
