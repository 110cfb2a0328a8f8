#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/sdl/picture_scale.h"
#include "host/sdl/window_fit.h"

namespace {

using host::Placement;
using host::Size;

TEST(PicturePlacement, LargestOfItsShapeCentredWithBars) {
    struct Case {
        Size window;
        Placement at;
    };
    const Case cases[] = {
        {{640, 800}, {0, 0, {640, 800}}},
        {{1920, 1080}, {528, 0, {864, 1080}}},  // full screen: the height filled, bars left and right
        {{1000, 800}, {180, 0, {640, 800}}},
        {{640, 1000}, {0, 100, {640, 800}}},     // bars above and below
        {{321, 400}, {0, 0, {320, 400}}},       // an odd pixel left over
        {{0, 0}, {0, 0, {0, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::placepicture({640, 800}, c.window), c.at) << c.window.w << "x" << c.window.h;
}

constexpr Size kPicture{5, 4};
constexpr uint32_t kUntouched = 0xDEADBEEF;
const uint32_t kColours[16] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                               0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F};

struct Board {
    Size size;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(size.w * size.h), kUntouched);
    host::Canvas canvas() { return {pixels.data(), size.w, size}; }
    uint32_t at(int x, int y) const { return pixels[size_t(y * size.w + x)]; }
};

std::vector<uint8_t> picture(uint8_t seed) {
    std::vector<uint8_t> p(size_t(kPicture.w * kPicture.h));
    for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t(seed + i * 7);  // the high bits are not the colour's
    return p;
}

// Up, fractional up, down and unequal factors, each placed off the canvas's corner.
const Placement kPlacements[] = {
    {0, 0, {5, 4}}, {3, 1, {10, 8}}, {2, 2, {8, 6}}, {1, 0, {3, 2}}, {0, 3, {7, 13}},
};

TEST(PictureScaler, EachPlacedPixelShowsTheNearestPicturePixelAndNothingElseIsWritten) {
    std::vector<uint8_t> p = picture(0);
    for (const Placement& at : kPlacements) {
        Board board{{at.x + at.size.w + 2, at.y + at.size.h + 2}};
        host::PictureScaler scaler;
        scaler.place(kPicture, at);
        host::RowSpan rows = scaler.draw(board.canvas(), {p.data(), kColours}, {0, kPicture.h - 1});
        EXPECT_EQ(rows.first, at.y);
        EXPECT_EQ(rows.last, at.y + at.size.h - 1);
        for (int y = 0; y < board.size.h; ++y)
            for (int x = 0; x < board.size.w; ++x) {
                bool placed = x >= at.x && x < at.x + at.size.w && y >= at.y && y < at.y + at.size.h;
                int sx = (x - at.x) * kPicture.w / std::max(at.size.w, 1);
                int sy = (y - at.y) * kPicture.h / std::max(at.size.h, 1);
                uint32_t want = placed ? kColours[p[size_t(sy * kPicture.w + sx)] & 15] : kUntouched;
                ASSERT_EQ(board.at(x, y), want) << "at " << x << "," << y << " in " << at.size.w << "x" << at.size.h;
            }
    }
}

// A band drawn over an old picture leaves what a whole new draw would, writing only its rows.
TEST(PictureScaler, ABandOfChangedLinesEndsAsAWholeDrawWouldAndWritesOnlyItsRows) {
    for (const Placement& at : kPlacements)
        for (int first = 0; first < kPicture.h; ++first)
            for (int last = first; last < kPicture.h; ++last) {
                std::vector<uint8_t> before = picture(0), after = before, fresh = picture(3);
                for (int y = first; y <= last; ++y)
                    for (int x = 0; x < kPicture.w; ++x)
                        after[size_t(y * kPicture.w + x)] = fresh[size_t(y * kPicture.w + x)];
                Size room{at.x + at.size.w, at.y + at.size.h};
                Board band{room}, whole{room};
                host::PictureScaler scaler;
                scaler.place(kPicture, at);
                scaler.draw(band.canvas(), {before.data(), kColours}, {0, kPicture.h - 1});
                std::vector<uint32_t> old = band.pixels;
                host::RowSpan rows = scaler.draw(band.canvas(), {after.data(), kColours}, {first, last});
                scaler.draw(whole.canvas(), {after.data(), kColours}, {0, kPicture.h - 1});
                ASSERT_EQ(band.pixels, whole.pixels) << "lines " << first << ".." << last;
                for (int y = 0; y < room.h; ++y) {
                    if (y >= rows.first && y <= rows.last) continue;
                    for (int x = 0; x < room.w; ++x)
                        ASSERT_EQ(band.at(x, y), old[size_t(y * room.w + x)]) << "row " << y << " outside the band";
                }
            }
}

TEST(PictureScaler, LinesOutsideThePictureDrawNothing) {
    std::vector<uint8_t> p = picture(0);
    Board board{{10, 8}};
    host::PictureScaler scaler;
    scaler.place(kPicture, {0, 0, {10, 8}});
    EXPECT_TRUE(scaler.draw(board.canvas(), {p.data(), kColours}, {kPicture.h, kPicture.h + 5}).empty());
    EXPECT_TRUE(scaler.draw(board.canvas(), {p.data(), kColours}, {-3, -1}).empty());
    EXPECT_TRUE(scaler.draw(board.canvas(), {p.data(), kColours}, {}).empty());
    EXPECT_EQ(board.pixels, std::vector<uint32_t>(80, kUntouched));
}

TEST(PictureScaler, ThePointerMapsBackToThePictureHeldToIt) {
    host::PictureScaler scaler;
    scaler.place({640, 800}, host::placepicture({640, 800}, {1920, 1080}));  // 864 x 1080 at x 528
    struct Case {
        int wx, wy, px, py;
    };
    const Case cases[] = {
        {528, 0, 0, 0},      {528 + 863, 1079, 639, 799}, {528 + 432, 540, 320, 400},
        {0, 0, 0, 0},        {1919, 1079, 639, 799},       // on the bars: the nearest edge
        {-40, 2000, 0, 799},
    };
    for (const Case& c : cases) {
        int x = c.wx, y = c.wy;
        scaler.topicture(x, y);
        EXPECT_EQ(x, c.px) << c.wx << "," << c.wy;
        EXPECT_EQ(y, c.py) << c.wx << "," << c.wy;
    }
}

TEST(PictureScaler, MotionKeepsItsFractionsSoSlowMovesStillArrive) {
    host::PictureScaler scaler;
    scaler.place({640, 800}, {0, 0, {1280, 1600}});  // 2x: two window pixels are one picture pixel
    int total_x = 0, total_y = 0;
    for (int i = 0; i < 5; ++i) {
        int dx = 1, dy = -1;
        scaler.tomotion(dx, dy);
        total_x += dx, total_y += dy;
    }
    EXPECT_EQ(total_x, 2);
    EXPECT_EQ(total_y, -2);
    int dx = 7, dy = 0;
    scaler.tomotion(dx, dy);
    EXPECT_EQ(dx, 4);  // the half pixel left from before, and three and a half
}

}  // namespace
