#include "gfx/scope.h"

#include <cstring>

#include "gfx/vram.h"

uint8_t scopehistory[200];
int16_t tracelow = 32, tracehigh = 32;

namespace {
void xorplot(int x, int y) {
    uint32_t at = pixelat(x, y);
    vram(at)[at] ^= 15;
}
}  // namespace

void scopeclear() { std::memset(scopehistory, 32, sizeof scopehistory); }

void scopetrace(const uint8_t* buffer, uint16_t start) {
    VideoBusy busy;
    tracelow = tracehigh = 32;
    for (int i = 0; i < kScopeColumns; ++i) {
        int x = 416 + i;
        xorplot(x, 360 + scopehistory[i]);
        uint8_t v = uint8_t(buffer[(start + i) & 0x3FFF] / 4);
        scopehistory[i] = v;
        xorplot(x, 360 + v);
        if (v < tracelow) tracelow = v;
        if (v > tracehigh) tracehigh = v;
    }
}
