// The pointer image: drawn into display memory with the pixels under it saved, 16 pixels
// from the byte holding the hot spot by at most 16 lines.
#include "gfx/pointer.h"

#include "gfx/state.h"
#include "gfx/vram.h"

namespace {

// '.' transparent, digits the colour; the hot spot is the top-left pixel.
constexpr const char* kShape[12] = {
    "00......", "031.....", "0421....", "04321...", "043321..", "0433321.",
    "04333321", "0433321.", "0423421.", ".011331.", "....1421", ".....11.",
};

uint8_t saveunder[16][16];
int16_t savedx = 0;  // the first saved pixel's x (a multiple of 8)

}  // namespace

void pointerdraw(int16_t x, int16_t y) {
    int lines = 800 - y < 16 ? 800 - y : 16;
    savedx = int16_t(x & ~7);
    gfx.video.saveunderoffset = int32_t(pixelat(savedx, y));
    gfx.video.saveunderlines = int16_t(lines);
    for (int r = 0; r < lines; ++r)
        for (int c = 0; c < 16 && savedx + c < 640; ++c) saveunder[r][c] = vramread()[pixelat(savedx + c, y + r)];
    for (int r = 0; r < lines && r < 12; ++r)
        for (int c = 0; c < 8 && x + c < 640; ++c)
            if (kShape[r][c] != '.') {
                uint32_t at = pixelat(x + c, y + r);
                vram(at)[at] = uint8_t(kShape[r][c] - '0');
            }
}

void pointererase() {
    if (gfx.video.saveunderoffset < 0) return;
    uint32_t at = uint32_t(gfx.video.saveunderoffset);
    for (int r = 0; r < gfx.video.saveunderlines; ++r)
        for (int c = 0; c < 16 && savedx + c < 640; ++c) {
            uint32_t p = (at + uint32_t(640 * r + c)) & (pc::kDisplayPixels - 1);
            vram(p)[p] = saveunder[r][c];
        }
    gfx.video.saveunderoffset = -1;
}
