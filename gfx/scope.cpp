#include "gfx/scope.h"

#include <cstring>

#include "gfx/state.h"
#include "gfx/vram.h"

namespace {
void xorplot(int x, int y) {
    uint32_t at = pixelat(x, y);
    vram(at)[at] ^= 15;
}
}  // namespace

void scopeclear() { std::memset(gfx.trace.scopehistory, 32, sizeof gfx.trace.scopehistory); }

void scopelevelreset() { gfx.trace.tracelow = gfx.trace.tracehigh = 32; }

void scopetrace(const uint8_t* buffer, uint16_t start) {
    VideoBusy busy;
    gfx.trace.tracelow = gfx.trace.tracehigh = 32;
    for (int i = 0; i < kScopeColumns; ++i) {
        int x = 416 + i;
        xorplot(x, 360 + gfx.trace.scopehistory[i]);
        uint8_t v = uint8_t(buffer[(start + i) & 0x3FFF] / 4);
        gfx.trace.scopehistory[i] = v;
        xorplot(x, 360 + v);
        if (v < gfx.trace.tracelow) gfx.trace.tracelow = v;
        if (v > gfx.trace.tracehigh) gfx.trace.tracehigh = v;
    }
}
