#include "gfx/scope.h"

#include <cstring>

#include "gfx/vram.h"

ScopeTrace trace;

namespace {
void xorplot(int x, int y) { vram()[pixelat(x, y)] ^= 15; }
}  // namespace

void scopeclear() { std::memset(trace.scopehistory, 32, sizeof trace.scopehistory); }

void scopetrace(const uint8_t* buffer, uint16_t start) {
    VideoBusy busy;
    trace.tracelow = trace.tracehigh = 32;
    for (int i = 0; i < kScopeColumns; ++i) {
        int x = 416 + i;
        xorplot(x, 360 + trace.scopehistory[i]);
        uint8_t v = uint8_t(buffer[(start + i) & 0x3FFF] / 4);
        trace.scopehistory[i] = v;
        xorplot(x, 360 + v);
        if (v < trace.tracelow) trace.tracelow = v;
        if (v > trace.tracehigh) trace.tracehigh = v;
    }
}
