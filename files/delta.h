#pragma once
// The packed sample code: 4-bit codes, each adding a step to a running value that starts at
// 128; the 16-bit running value wraps and is never clamped, the samples it yields are.
#include <cstdint>

constexpr int16_t kDeltaStart = 128;

// Adds the step of code to running and returns the sample it gives.
inline uint8_t deltadecode(int16_t& running, uint8_t code) {
    static constexpr int16_t kSteps[16] = {0, 1, 2, 4, 8, 14, 24, 45, 0, -1, -2, -4, -8, -14, -24, -45};
    running = int16_t(running + kSteps[code & 15]);
    return uint8_t(running < 0 ? 0 : running > 255 ? 255 : running);
}

// The code that brings running nearest to b by the smallest step that reaches it (or the largest
// step); running moves on as the decoder's will.
inline uint8_t deltaencode(int16_t& running, uint8_t b) {
    static constexpr int16_t kMagnitudes[7] = {0, 1, 2, 4, 8, 14, 24};
    int d = int(b) - running;
    uint8_t sign = d < 0 ? 8 : 0;
    int m = d < 0 ? -d : d;
    uint8_t k = 0;
    while (k < 7 && kMagnitudes[k] < m) ++k;
    uint8_t code = uint8_t(k + sign);
    deltadecode(running, code);
    return code;
}
