// The 3 x 5 font of the key names on the buttons.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gfx/text.h"
#include "gfx/vram.h"

namespace {

constexpr char kSmallChars[] = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZs+ca.,><:;-+!\"#$%&/()=*?";
// Five rows from the top per glyph; 4 is the left pixel, 2 the middle, 1 the right.
constexpr uint8_t kSmallRows[61][5] = {
    {0, 0, 0, 0, 0}, {7, 5, 5, 5, 7}, {2, 2, 2, 2, 2}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {7, 5, 7, 5, 5},
    {6, 5, 6, 5, 6}, {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 7, 4, 7}, {7, 4, 7, 4, 4}, {7, 4, 5, 5, 7},
    {5, 5, 7, 5, 5}, {7, 2, 2, 2, 7}, {1, 1, 1, 5, 7}, {5, 5, 6, 5, 5}, {4, 4, 4, 4, 7}, {5, 7, 7, 5, 5},
    {6, 5, 5, 5, 5}, {7, 5, 5, 5, 7}, {7, 5, 7, 4, 4}, {7, 5, 5, 7, 3}, {6, 5, 6, 5, 5}, {3, 4, 7, 1, 6},
    {7, 2, 2, 2, 2}, {5, 5, 5, 5, 7}, {5, 5, 5, 2, 2}, {5, 5, 7, 7, 5}, {5, 5, 2, 5, 5}, {5, 5, 2, 2, 2},
    {7, 1, 2, 4, 7}, {3, 4, 2, 1, 6}, {0, 2, 7, 2, 0}, {2, 5, 4, 5, 2}, {0, 2, 5, 7, 5}, {0, 0, 0, 0, 2},
    {0, 0, 0, 2, 2}, {4, 2, 1, 2, 4}, {1, 2, 4, 2, 1}, {0, 2, 0, 2, 0}, {0, 2, 0, 2, 4}, {0, 0, 7, 0, 0},
    {0, 2, 7, 2, 0}, {2, 2, 2, 0, 2}, {5, 5, 0, 0, 0}, {2, 7, 2, 7, 2}, {3, 6, 7, 3, 6}, {1, 6, 2, 3, 4},
    {2, 5, 7, 5, 7}, {1, 2, 2, 2, 4}, {1, 2, 2, 2, 1}, {4, 2, 2, 2, 4}, {0, 7, 0, 7, 0}, {0, 5, 2, 5, 0},
    {6, 1, 2, 0, 2},
};
static_assert(sizeof kSmallChars - 1 == 61);

struct SmallFont {
    uint8_t pixels[61][15];  // row by row, left to right: 0 background, 1 foreground
    SmallFont() {
        for (int k = 0; k < 61; ++k)
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 3; ++j) pixels[k][3 * i + j] = (kSmallRows[k][i] >> (2 - j)) & 1;
    }
};
const SmallFont kSmall;

void paint(int x, int y, uint8_t colour) {
    uint32_t at = pixelat(x, y);
    vram(at)[at] = colour;
}

}  // namespace

void drawsmall(uint8_t attribute, int16_t x, int16_t y, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(msgbuffer, sizeof msgbuffer, format, args);
    va_end(args);
    VideoBusy busy;
    uint8_t fg = attribute & 15, bg = attribute >> 4;
    for (const char* c = msgbuffer; *c; ++c, x = int16_t(x + 4)) {
        for (int py = y - 1; py <= y + 5; ++py)
            for (int px = x - 1; px <= x + 3; ++px) paint(px, py, bg);
        // A character outside the font's string shows as its background box only.
        const char* found = std::strchr(kSmallChars, *c);
        if (!found) continue;
        const uint8_t* g = kSmall.pixels[found - kSmallChars];
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 3; ++j)
                if (g[3 * i + j]) paint(x + j, y + i, fg);
    }
}
