#pragma once
// The copy of the edits' runs within and between samples.
#include <cstddef>
#include <cstdint>

// memmove, but where the destination lies just past the source modulo 4 KiB (a distance of a
// few bytes more or less than a chunk, say, or a run from one chunk to a byte into another),
// which makes the processor take each load for one that depends on a store just made, and
// memmove's own copy of a run the size of a chunk runs several times slower: such a run is
// copied by a plain loop of 16-byte words instead, its stores aligned, which costs what any
// other run does.
void movebytes(uint8_t* to, const uint8_t* from, size_t n);
