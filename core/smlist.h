#pragma once
// The SM order list that the mixer walks: an entry count and, per entry, a sample slot
// (-1 a pause, -2 the restart sign) and, for a pause, its length in output bytes.
#include <cstdint>

constexpr int kSmEntries = 256;
constexpr int16_t kSmPause = -1;
constexpr int16_t kSmRestart = -2;

extern int16_t SmCount;
extern int16_t SmEntry[kSmEntries];
extern int32_t SmPause[kSmEntries];
