// The icon is the same drawing at every size: a light bevel at the top left, a gold frame
// round a black screen, a green wave that starts high on its left.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "host/sdl/icon_art.h"

namespace {

constexpr uint32_t kGold = 0xA8A800, kGoldLight = 0xFCFC54, kBlack = 0x000000, kGreen = 0x54FC54;

TEST(IconArt, EverySizeShowsFrameScreenAndWave) {
    for (int size : host::kDesktopIconSizes) {
        SCOPED_TRACE(size);
        std::vector<uint32_t> p = host::iconpixels(size);
        ASSERT_EQ(p.size(), size_t(size * size));
        auto at = [&](int x, int y) { return p[size_t(y * size + x)]; };
        EXPECT_EQ(at(0, 0), kGoldLight);
        EXPECT_EQ(at(size - 1, size - 1), kGold);
        EXPECT_EQ(at(size - 1, size / 2), kGold) << "the frame closes on the right";
        EXPECT_EQ(at(size * 3 / 4, size / 5), kBlack) << "the screen";
        // The wave's first peak stands in the screen's upper quarter near its left edge.
        int first_green = -1;
        for (int y = 0; y < size && first_green < 0; ++y)
            if (at(size / 8 + 1, y) == kGreen) first_green = y;
        EXPECT_GT(first_green, 0);
        EXPECT_LT(first_green, size / 2);
        EXPECT_GT(std::count(p.begin(), p.end(), kGreen), size) << "a joined line, not dots";
    }
}

TEST(IconArt, ScalableIconKeepsToItsSquare) {
    std::string svg = host::iconsvg();
    EXPECT_EQ(
        svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 48 48\">", 0),
        0u);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    std::smatch points;
    ASSERT_TRUE(std::regex_search(svg, points, std::regex("points=\"([^\"]*)\"")));
    std::string list = points[1];
    std::regex pair("(-?[0-9.]+),(-?[0-9.]+)");
    int count = 0;
    for (auto i = std::sregex_iterator(list.begin(), list.end(), pair); i != std::sregex_iterator(); ++i, ++count) {
        double x = std::stod((*i)[1]), y = std::stod((*i)[2]);
        EXPECT_TRUE(x >= 4 && x <= 44 && y >= 4 && y <= 44) << x << "," << y << " leaves the screen";
    }
    EXPECT_GT(count, 48);
}

}  // namespace
