// Saving the screen under a dialog in a DOS memory block: a header of offset, lines and
// width (16-bit words), then per line the four planes' bytes, as the adapter holds them.
#include <cstring>

#include "gfx/draw.h"
#include "gfx/vram.h"
#include "pc/memory.h"

namespace {

void putword(uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
uint16_t getword(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Plane k of display byte `at`: bit k of its eight pixels, leftmost in bit 7.
uint8_t planebyte(uint32_t at, int k) {
    uint8_t b = 0;
    for (uint32_t i = 0; i < 8; ++i)
        b = uint8_t(b << 1 | ((vramread()[(at * 8 + i) & (pc::kDisplayPixels - 1)] >> k) & 1));
    return b;
}

void setplane(uint32_t at, int k, uint8_t bits) {
    for (uint32_t i = 0; i < 8; ++i) {
        uint32_t pixel = (at * 8 + i) & (pc::kDisplayPixels - 1);
        uint8_t& p = vram(pixel)[pixel];
        p = uint8_t((p & ~(1 << k)) | ((bits >> (7 - i)) & 1) << k);
    }
}

}  // namespace

uint16_t savearea(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    VideoBusy busy;
    uint16_t start = uint16_t(pixelat(0, 8 * y1) / 8 + uint32_t(x1));
    int lines = (y2 - y1 + 1) * 8, width = x2 - x1 + 1;
    if (lines <= 0 || width <= 0) return 0;
    long bytes = long(width) * lines * 4 + 6 + 15;
    if (bytes / 16 > 0xFFFF) return 0;
    uint16_t segment;
    if (pc::dos_allocmem(uint16_t(bytes / 16), &segment) != 0) return 0;
    uint8_t* block = pc::farptr(segment, 0);
    putword(block, start);
    putword(block + 2, uint16_t(lines));
    putword(block + 4, uint16_t(width));
    uint8_t* out = block + 6;
    for (int line = 0; line < lines; ++line)
        for (int k = 0; k < 4; ++k)
            for (int b = 0; b < width; ++b) *out++ = planebyte(uint16_t(start + 80 * line + b), k);
    return segment;
}

void restorearea(uint16_t handle) {
    if (!handle) return;
    VideoBusy busy;
    const uint8_t* block = pc::farptr(handle, 0);
    uint16_t start = getword(block), lines = getword(block + 2), width = getword(block + 4);
    if (lines >= 256 || width >= 256) return;
    const uint8_t* in = block + 6;
    for (int line = 0; line < lines; ++line)
        for (int k = 0; k < 4; ++k)
            for (int b = 0; b < width; ++b) setplane(uint16_t(start + 80 * line + b), k, *in++);
    pc::dos_freemem(handle);
}
