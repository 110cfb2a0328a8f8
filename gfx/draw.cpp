#include "gfx/draw.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "gfx/vram.h"

namespace {

enum class Op { Set, Xor };

void plot(uint32_t at, uint8_t colour, Op op) {
    uint8_t& p = vram(at)[at];
    p = op == Op::Xor ? uint8_t(p ^ colour) : colour;
}

void span(int x1, int x2, int y, int16_t colour, Op op) {
    if (x1 > x2) std::swap(x1, x2);
    if (x1 == x2) {
        plot(pixelat(x1, y), uint8_t(colour & 15), op);
        return;
    }
    if (x1 < 0) x1 = 0;
    if (x2 > 639) x2 = 639;
    uint32_t first = pixelat(x1, y);
    if (op == Op::Set && x1 <= x2 && first + uint32_t(x2 - x1) < pc::kDisplayPixels) {
        std::memset(vram(first, uint32_t(x2 - x1 + 1)) + first, colour & 15,
                    size_t(x2 - x1 + 1));  // whole bytes need no reading
        return;
    }
    for (int x = x1; x <= x2; ++x) plot(pixelat(x, y), uint8_t(colour & 15), op);
}

void box(int x1, int y1, int x2, int y2, int16_t colour, Op op) {
    if (y1 > y2) std::swap(y1, y2);
    for (int y = y1; y <= y2; ++y) span(x1, x2, y, colour, op);
}

struct PanelColours {
    int16_t fill, topleft, bottomright, corner, grow;
};

PanelColours panelcolours(int16_t style) {
    if (style == -1) return {9, 9, 9, 9, 0};
    switch (style & 15) {
    case 1: return {6, 7, 5, 6, 0};
    case 2: return {6, 5, 7, 6, 0};
    case 4: return {0, 1, 3, 2, 0};
    case 5: return {2, 3, 1, 2, 0};
    case 6: return {2, 1, 3, 2, 0};
    case 7: return {2, 3, 1, 2, 4};
    case 8: return {0, 5, 10, 6, 0};
    case 9: return {9, 10, 5, 9, 0};
    case 10: return {9, 5, 10, 9, 0};
    case 11: return {9, 10, 5, 9, 4};
    case 13: return {11, 7, 5, 6, 0};
    case 14: return {11, 5, 7, 6, 0};
    default: return {0, 5, 7, 6, 0};  // 0 and 12 (3 and 15 are not used)
    }
}

}  // namespace

void putpixel(int16_t x, int16_t y, int16_t colour) {
    VideoBusy busy;
    plot(pixelat(x, y), uint8_t(colour & 15), Op::Set);
}

void hline(int16_t x1, int16_t x2, int16_t y, int16_t colour) {
    VideoBusy busy;
    span(x1, x2, y, colour, Op::Set);
}

void vline(int16_t x, int16_t y1, int16_t y2, int16_t colour) {
    VideoBusy busy;
    if (y1 == y2) {
        plot(pixelat(x, y1), uint8_t(colour & 15), Op::Set);
        return;
    }
    int a = std::min(y1, y2), b = std::max(y1, y2);
    if (a < 0) a = 0;
    if (b > 799) b = 799;
    for (int y = a; y <= b; ++y) plot(pixelat(x, y), uint8_t(colour & 15), Op::Set);
}

void fillbox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
    VideoBusy busy;
    box(x1, y1, x2, y2, colour, Op::Set);
}

void xorbox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
    VideoBusy busy;
    box(x1, y1, x2, y2, colour, Op::Xor);
}

int16_t drawpanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t style) {
    PanelColours c = panelcolours(style);
    if (style == -1) style = 0;
    int X1 = 8 * x1 - c.grow, Y1 = 8 * y1 - c.grow, X2 = 8 * x2 + c.grow + 7, Y2 = 8 * y2 + c.grow + 7;
    auto h = [](int a, int b, int y, int16_t col) { hline(int16_t(a), int16_t(b), int16_t(y), col); };
    auto v = [](int x, int a, int b, int16_t col) { vline(int16_t(x), int16_t(a), int16_t(b), col); };
    fillbox(int16_t(X1 - 1), int16_t(Y1 - 1), int16_t(X2 + 1), int16_t(Y2 + 1), c.fill);
    if (!(style & 0x10)) h(X1 - 3, X2 + 2, Y1 - 3, c.topleft), h(X1 - 2, X2 + 1, Y1 - 2, c.topleft);
    if (!(style & 0x40)) h(X1 - 1, X2 + 2, Y2 + 2, c.bottomright), h(X1 - 2, X2 + 3, Y2 + 3, c.bottomright);
    if (!(style & 0x80)) v(X1 - 3, Y1 - 2, Y2 + 2, c.topleft), v(X1 - 2, Y1 - 1, Y2 + 1, c.topleft);
    if (!(style & 0x20)) v(X2 + 2, Y1 - 1, Y2 + 1, c.bottomright), v(X2 + 3, Y1 - 2, Y2 + 2, c.bottomright);
    if (!(style & 0xC0)) {
        putpixel(int16_t(X1 - 3), int16_t(Y2 + 3), c.corner);
        putpixel(int16_t(X1 - 2), int16_t(Y2 + 2), c.corner);
    }
    if (!(style & 0x30)) {
        putpixel(int16_t(X2 + 2), int16_t(Y1 - 2), c.corner);
        putpixel(int16_t(X2 + 3), int16_t(Y1 - 3), c.corner);
    }
    return c.fill;
}
