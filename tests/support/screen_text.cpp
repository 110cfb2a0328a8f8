#include "screen_text.h"

#include "pc/display.h"

extern const unsigned char kFontCp437[2048];

namespace testsupport {
namespace {

struct Match {
    int glyph = -1;
    int attribute = -1;
};

// Tries the glyph against the cell: every set bit one colour, every clear bit another.
bool fits(int g, int x0, int y0, int& fg, int& bg) {
    fg = bg = -1;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            int p = pixel(x0 + c, y0 + r);
            int& want = (kFontCp437[8 * g + r] & (0x80 >> c)) ? fg : bg;
            if (want < 0) want = p;
            if (want != p) return false;
        }
    return true;
}

Match recognise(int column, int row, int fine) {
    int x0 = 8 * column, y0 = 8 * row + fine;
    int fg, bg;
    // Printable characters first, so that a blank cell reads as a space.
    for (int g = 0x20; g < 0x7F; ++g)
        if (fits(g, x0, y0, fg, bg)) return {g, (bg < 0 ? fg : bg) << 4 | (fg < 0 ? bg : fg)};
    for (int g = 0; g < 256; ++g)
        if ((g < 0x20 || g >= 0x7F) && fits(g, x0, y0, fg, bg)) return {g, (bg < 0 ? fg : bg) << 4 | (fg < 0 ? bg : fg)};
    return {};
}

}  // namespace

uint8_t pixel(int x, int y) {
    return pc::display_memory()[(uint32_t(y) * pc::kScreenWidth + uint32_t(x)) & (pc::kDisplayPixels - 1)];
}

std::string screen_text(int column, int row, int count, int fine) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        Match m = recognise(column + i, row, fine);
        s += m.glyph < 0 ? '?' : char(m.glyph);
    }
    return s;
}

int cell_attribute(int column, int row, int fine) { return recognise(column, row, fine).attribute; }

}  // namespace testsupport
