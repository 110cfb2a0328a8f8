#pragma once
// The SM order list that the mixer walks: an entry count and, per entry, a sample slot
// (-1 a pause, -2 the restart sign) and, for a pause, its length in output bytes; and the
// order text the list was parsed from.
#include <cstdint>

constexpr int kSmEntries = 256;
constexpr int16_t kSmPause = -1;
constexpr int16_t kSmRestart = -2;
constexpr int kSmTextBytes = 1023;

struct SmList {
    int16_t SmCount = 0;
    int16_t SmEntry[kSmEntries] = {};
    int32_t SmPause[kSmEntries] = {};
    // Zero-terminated; the parser cuts it into tokens in place and puts the separators back.
    char SmText[kSmTextBytes] = {};
};
extern SmList sm;
