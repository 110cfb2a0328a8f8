#pragma once
// The copy of the edits' runs within and between samples.
#include <cstddef>
#include <cstdint>

// memmove, but where the destination lies just past the source modulo 4 KiB (a distance of a
// few bytes less than a chunk, say), which makes the processor take each load for one that
// depends on a store just made: such a run goes through a small buffer placed apart from both,
// a piece at a time, and costs what any other run does instead of several times as much.
void movebytes(uint8_t* to, const uint8_t* from, size_t n);
