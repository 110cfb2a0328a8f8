// Saving the screen under a dialog in a DOS memory block: a header of offset, lines and
// width (16-bit words), then per line the four planes' bytes, as the adapter holds them.
#include <cstring>

#include "gfx/draw.h"
#include "gfx/vram.h"
#include "pc/memory.h"

namespace {

void putword(uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
uint16_t getword(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr int kPlanes = 4;
constexpr int kPixels = 8;  // of one display byte

// The first of display byte at's eight pixels: they lie together, on one line.
uint32_t firstpixel(uint16_t at) { return (uint32_t(at) * kPixels) & (pc::kDisplayPixels - 1); }

}  // namespace

// A byte's four planes at once, and a byte's eight pixels written in one call, so that a
// dialog's area is saved and restored in one go over the pixels rather than once per plane.
uint16_t savearea(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    VideoBusy busy;
    uint16_t start = uint16_t(pixelat(0, 8 * y1) / 8 + uint32_t(x1));
    int lines = (y2 - y1 + 1) * 8, width = x2 - x1 + 1;
    if (lines <= 0 || width <= 0) return 0;
    long bytes = long(width) * lines * kPlanes + 6 + 15;
    if (bytes / 16 > 0xFFFF) return 0;
    uint16_t segment;
    if (pc::dos_allocmem(uint16_t(bytes / 16), &segment) != 0) return 0;
    uint8_t* block = pc::farptr(segment, 0);
    putword(block, start);
    putword(block + 2, uint16_t(lines));
    putword(block + 4, uint16_t(width));
    uint8_t* out = block + 6;
    // Plane k of a display byte: bit k of its eight pixels, leftmost in bit 7.
    for (int line = 0; line < lines; ++line, out += kPlanes * width)
        for (int b = 0; b < width; ++b) {
            const uint8_t* pixel = vramread() + firstpixel(uint16_t(start + 80 * line + b));
            for (int k = 0; k < kPlanes; ++k) {
                uint8_t plane = 0;
                for (int i = 0; i < kPixels; ++i) plane = uint8_t(plane << 1 | ((pixel[i] >> k) & 1));
                out[k * width + b] = plane;
            }
        }
    return segment;
}

void restorearea(uint16_t handle) {
    if (!handle) return;
    VideoBusy busy;
    const uint8_t* block = pc::farptr(handle, 0);
    uint16_t start = getword(block), lines = getword(block + 2), width = getword(block + 4);
    if (lines >= 256 || width >= 256) return;
    const uint8_t* in = block + 6;
    for (int line = 0; line < lines; ++line, in += kPlanes * width)
        for (int b = 0; b < width; ++b) {
            const uint32_t first = firstpixel(uint16_t(start + 80 * line + b));
            uint8_t* pixel = vram(first, kPixels) + first;
            for (int i = 0; i < kPixels; ++i) {
                // The bits above the planes stay as they are.
                uint8_t v = uint8_t(pixel[i] & ~((1 << kPlanes) - 1));
                for (int k = 0; k < kPlanes; ++k) v = uint8_t(v | ((in[k * width + b] >> (kPixels - 1 - i)) & 1) << k);
                pixel[i] = v;
            }
        }
    pc::dos_freemem(handle);
}
