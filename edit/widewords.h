#pragma once
// Byte loops in the CPU's 512-bit words, where it has them (AVX-512 with its byte
// permutations): a word maps 64 bytes through a table, or filters 32 or 64, in a few instructions,
// where the plain vector code of the walks takes a few dozen for 16. Elsewhere these do
// nothing and the walks' own loops serve. Every byte comes out as the walks give it.
#include <cstdint>

#include "edit/effect_walks.h"

// Whether the loops below have the CPU's words to work with.
bool widewords();

// Lets the loops use the CPU's words (true, the start) or not, so that a test can run the
// walks' own loops on a CPU that has them; returns widewords().
bool allowwidewords(bool allow);

// out[i] = map[in[i]] for i below n; in and out are the same bytes or lie apart. Every byte,
// in words where the CPU has them, else one by one.
void lookupbytes(const uint8_t* in, uint8_t* out, int32_t n, const uint8_t (&map)[256]);

// out[i] = clamp(in[i] - weight * (in[i-1] - 128) + (in[i-2] - 128)) to 0..255, from i = n - 1
// down in words of 32 for as long as a word lies above index 2, so that with in and out the
// same the bytes a word reads are still the input; weight 1 or 2. Returns the lowest index
// it wrote (n where it wrote nothing): the rest is the caller's.
int32_t differencebytes(const uint8_t* in, uint8_t* out, int32_t n, int weight);

// out[i] = (in[i] + in[i-1]) / 2, rounded down, as differencebytes goes (words of 64).
int32_t meanbytes(const uint8_t* in, uint8_t* out, int32_t n);

// Reverb's taps (see reverbbytes) as sweepwords goes below.
int32_t reverbwords(const uint8_t* x, uint8_t* out, int32_t first, int32_t last, const int32_t (&back)[3]);

// Flanging's taps (see sweptbytes) over first..last - 1 in words of 64 bytes from last down, for
// as long as a word lies above first; returns the lowest index it wrote (last where it wrote
// nothing): the rest is the caller's.
int32_t sweepwords(const uint8_t* x, uint8_t* out, int32_t first, int32_t last, uint8_t at, const uint16_t (&phase)[3],
                   const uint16_t (&steps)[3]);

// eachbyte for an f of the byte alone: through a table of f where the CPU has the words.
template <typename F>
void mapeach(Window& a, F f) {
    if (!widewords()) return eachbyte(a, f);
    uint8_t map[256];
    for (int x = 0; x < 256; ++x) map[x] = f(uint8_t(x));
    lookupbytes(a.in, a.p, a.forward + 1, map);
    a.advance = a.forward + 1;
}
