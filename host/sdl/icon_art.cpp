#include "host/sdl/icon_art.h"

#include <cmath>
#include <cstdlib>

namespace host {
namespace {

// The program's own colours (its first palette): panel gold, screen black, wave green.
constexpr uint32_t kGold = 0xA8A800, kGoldLight = 0xFCFC54, kBlack = 0x000000, kGreen = 0x54FC54, kGrey = 0x545454;
constexpr int kBorder = 4;
constexpr double kCycles = 3.5;
constexpr double kFade = 2.2;

}  // namespace

std::vector<uint32_t> iconpixels() {
    std::vector<uint32_t> p(size_t(kIconSize) * kIconSize, kGold);
    auto at = [&p](int x, int y) -> uint32_t& { return p[size_t(y) * kIconSize + x]; };
    const int inner = kIconSize - 2 * kBorder, middle = kIconSize / 2;
    for (int i = 0; i < kIconSize; ++i) at(i, 0) = at(0, i) = kGoldLight;  // the bevel's light edges
    for (int y = kBorder; y < kBorder + inner; ++y)
        for (int x = kBorder; x < kBorder + inner; ++x) at(x, y) = y == middle ? kGrey : kBlack;
    // A struck note: a sine whose height decays across the screen, joined column to column.
    int last = middle;
    for (int x = 0; x < inner; ++x) {
        double t = double(x) / inner;
        double v = std::sin(t * kCycles * 2 * M_PI) * std::exp(-t * kFade);
        int y = middle - int(std::lround(v * (inner / 2 - 2)));
        for (int k = std::min(last, y); k <= std::max(last, y); ++k) at(kBorder + x, k) = kGreen;
        last = y;
    }
    return p;
}

}  // namespace host
