#pragma once
// The oscilloscope trace: 192 columns at x 416..607, y 360..423, drawn by XOR in colour 15.
#include <cstdint>

constexpr int kScopeColumns = 192;
struct ScopeTrace {
    // The value last plotted in each column (0..63); 200 bytes as the scope keeps them.
    uint8_t scopehistory[200] = {};
    // The lowest and the highest value the last trace plotted; the level meter's held values
    // are the scope view's own.
    int16_t tracelow = 32, tracehigh = 32;
};

void scopeclear();
// The trace's lowest and highest value back at the middle, as when nothing was plotted.
void scopelevelreset();
// buffer: the 16,384-byte DMA ring; start: the offset of the first sample to show.
void scopetrace(const uint8_t* buffer, uint16_t start);
