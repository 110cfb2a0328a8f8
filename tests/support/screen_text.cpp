#include "screen_text.h"

#include "pc/display.h"
#include "png_read.h"

extern const unsigned char kFontCp437[2048];

namespace testsupport {
namespace {

struct Match {
    int glyph = -1;
    int attribute = -1;
};

// Tries the glyph against the cell: every set bit one colour, every clear bit another.
template <typename Pixel>
bool fits(Pixel pixel, int g, int x0, int y0, long& fg, long& bg) {
    fg = bg = -1;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            long p = pixel(x0 + c, y0 + r);
            long& want = (kFontCp437[8 * g + r] & (0x80 >> c)) ? fg : bg;
            if (want < 0) want = p;
            if (want != p) return false;
        }
    return true;
}

template <typename Pixel>
Match recognise(Pixel pixel, int column, int row, int fine) {
    int x0 = 8 * column, y0 = 8 * row + fine;
    long fg, bg;
    auto attribute = [&] { return int((bg < 0 ? fg : bg) << 4 | (fg < 0 ? bg : fg)); };
    // Printable characters first, so that a blank cell reads as a space.
    for (int g = 0x20; g < 0x7F; ++g)
        if (fits(pixel, g, x0, y0, fg, bg)) return {g, attribute()};
    for (int g = 0; g < 256; ++g)
        if ((g < 0x20 || g >= 0x7F) && fits(pixel, g, x0, y0, fg, bg)) return {g, attribute()};
    return {};
}

template <typename Pixel>
std::string cells_text(Pixel pixel, int column, int row, int count, int fine) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        Match m = recognise(pixel, column + i, row, fine);
        s += m.glyph < 0 ? '?' : char(m.glyph);
    }
    return s;
}

}  // namespace

uint8_t pixel(int x, int y) {
    return pc::display_memory()[(uint32_t(y) * pc::kScreenWidth + uint32_t(x)) & (pc::kDisplayPixels - 1)];
}

std::vector<uint8_t> snapshot() {
    const uint8_t* m = pc::display_memory();
    return std::vector<uint8_t>(m, m + pc::kScreenWidth * pc::kScreenLines);
}

std::string screen_text(int column, int row, int count, int fine) {
    return cells_text([](int x, int y) { return long(pixel(x, y)); }, column, row, count, fine);
}

int cell_attribute(int column, int row, int fine) {
    return recognise([](int x, int y) { return long(pixel(x, y)); }, column, row, fine).attribute;
}

std::string image_text(const Image& image, int column, int row, int count, int fine) {
    // A shot that was never written reads as no text at all.
    if (8 * (column + count) > image.width || 8 * (row + 1) + fine > image.height) return std::string();
    return cells_text([&](int x, int y) { return long(image.at(x, y)); }, column, row, count, fine);
}

bool image_shows(const Image& image, const std::string& text) {
    for (int row = 0; row < image.height / 8; ++row)
        if (image_text(image, 0, row, image.width / 8).find(text) != std::string::npos) return true;
    return false;
}

}  // namespace testsupport
