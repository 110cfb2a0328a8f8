#pragma once
// MIX's loop over the bytes of a run: each byte of the sample as the sum of its own swing and
// the clipboard's, each times its volume / 100 truncated, held to a byte. In the CPU's vector
// words where it has them (16-bit lanes, SSE2's 8 or AVX2's 16 at a time), else one by one.
#include <cstdint>

// The Vars panel keeps the volumes within 0..999 percent.
constexpr int kMostMixVolume = 999;

// s[i] = clamp((s[i] - 128) x own / 100 + (c[i] - 128) x paste / 100) + 128 for i below n,
// the volumes in percent (held to 0..kMostMixVolume).
void mixbytes(uint8_t* s, const uint8_t* c, int32_t n, int own, int paste);

// The words the loop runs in: the best the CPU has (the start) or a lesser kind, so that a test
// can run each on a CPU that has them all. Returns the kind now in use.
enum class MixWords { Plain, Sse2, Avx2 };
MixWords mixwords(MixWords wanted);
