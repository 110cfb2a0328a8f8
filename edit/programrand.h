#pragma once
// The program's own rand(): the classic portable generator, never seeded, so that the
// sequence is the same on every machine and from every start of the program.
#include <cstdint>

extern uint32_t RandNext;  // 1 at start

// 0 .. 32767.
int16_t programrand();
