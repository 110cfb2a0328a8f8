#include "host/sdl/icon_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace host {
namespace {

// The program's own colours (its first palette): panel gold, screen black, wave green.
constexpr uint32_t kGold = 0xA8A800, kGoldLight = 0xFCFC54, kBlack = 0x000000, kGreen = 0x54FC54, kGrey = 0x545454;
// The drawing in shares of the icon's side, so that it looks the same at every size.
constexpr double kBorder = 4.0 / 48, kBevel = 1.0 / 48, kLine = 1.0 / 48, kMargin = 2.0 / 48;
constexpr double kCycles = 3.5;
constexpr double kFade = 2.2;

// A struck note: a sine whose height decays across the screen (t from 0 to 1), -1 to 1.
double wave(double t) { return std::sin(t * kCycles * 2 * M_PI) * std::exp(-t * kFade); }

// A share of the side in whole pixels, at least one.
int pixels(double share, int size) { return std::max(1, int(std::lround(share * size))); }

std::string hex(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", unsigned(rgb));
    return text;
}

std::string number(double v) {
    char text[24];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

std::string rect(double x, double y, double w, double h, uint32_t rgb) {
    return "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(w) + "\" height=\"" + number(h) +
           "\" fill=\"" + hex(rgb) + "\"/>\n";
}

}  // namespace

std::vector<uint32_t> iconpixels(int size) {
    std::vector<uint32_t> p(size_t(size) * size_t(size), kGold);
    auto at = [&p, size](int x, int y) -> uint32_t& { return p[size_t(y) * size_t(size) + size_t(x)]; };
    const int border = int(std::ceil(kBorder * size)), bevel = pixels(kBevel, size), line = pixels(kLine, size);
    const int inner = size - 2 * border, middle = size / 2;
    for (int i = 0; i < size; ++i)
        for (int k = 0; k < bevel; ++k) at(i, k) = at(k, i) = kGoldLight;  // the bevel's light edges
    for (int y = border; y < border + inner; ++y)
        for (int x = border; x < border + inner; ++x) at(x, y) = y >= middle && y < middle + line ? kGrey : kBlack;
    // The wave joined column to column, as thick as the centre line.
    const double height = inner / 2.0 - pixels(kMargin, size) - line / 2.0;
    int last = middle;
    for (int x = 0; x < inner; ++x) {
        int y = middle - int(std::lround(wave(double(x) / inner) * height));
        int top = std::max(border, std::min(last, y)),
            bottom = std::min(border + inner - 1, std::max(last, y) + line - 1);
        for (int k = top; k <= bottom; ++k) at(border + x, k) = kGreen;
        last = y;
    }
    return p;
}

// Drawn on the 48-unit grid the shares are made of.
std::string iconsvg() {
    constexpr double kSide = 48;
    constexpr int kSteps = 96;
    const double border = kBorder * kSide, inner = kSide - 2 * border, middle = kSide / 2, line = kLine * kSide;
    const double height = inner / 2 - kMargin * kSide - line / 2;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 48 48\">\n";
    svg += rect(0, 0, kSide, kSide, kGold) + rect(0, 0, kSide, kBevel * kSide, kGoldLight) +
           rect(0, 0, kBevel * kSide, kSide, kGoldLight) + rect(border, border, inner, inner, kBlack) +
           rect(border, middle, inner, line, kGrey);
    svg += "<polyline fill=\"none\" stroke=\"" + hex(kGreen) + "\" stroke-width=\"" + number(line) + "\" points=\"";
    for (int i = 0; i <= kSteps; ++i) {
        double t = double(i) / kSteps;
        svg += (i ? " " : "") + number(border + t * inner) + "," + number(middle + line / 2 - wave(t) * height);
    }
    return svg + "\"/>\n</svg>\n";
}

}  // namespace host
