#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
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
        {{640, 1000}, {0, 100, {640, 800}}},  // bars above and below
        {{321, 400}, {0, 0, {320, 400}}},     // an odd pixel left over
        {{0, 0}, {0, 0, {0, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::placepicture({640, 800}, c.window), c.at) << c.window.w << "x" << c.window.h;
}

constexpr Size kPicture{5, 4};
constexpr uint32_t kUntouched = 0xDEADBEEF;
// Each channel of each colour its own byte, so that averaging shows in all four.
const uint32_t kColours[16] = {0x00000000, 0xFFFFFFFF, 0x10203040, 0x80706050, 0x01FE02FD, 0xC0C0C0C0,
                               0x0F0F0F0F, 0x12345678, 0x87654321, 0xA0B0C0D0, 0x0A0B0C0D, 0x55AA55AA,
                               0xAA55AA55, 0x00FF00FF, 0x7F7F7F7F, 0x80808080};

struct Board {
    Size size;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(size.w * size.h), kUntouched);
    host::Canvas canvas() { return {pixels.data(), size.w, size}; }
    uint32_t at(int x, int y) const { return pixels[size_t(y * size.w + x)]; }
};

std::vector<uint8_t> picture(uint8_t seed, Size size = kPicture) {
    std::vector<uint8_t> p(size_t(size.w * size.h));
    for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t(seed + i * 7 + i / 13);  // the high bits are not the colour's
    return p;
}

// The display changed in lines first..last, columns from..to of each.
pc::DisplayChanges changes(int first, int last, int from = 0, int to = pc::kScreenWidth - 1) {
    pc::DisplayChanges c;
    for (int line = first; line <= last; ++line) c.add(line, {from, to});
    return c;
}
const pc::DisplayChanges kEverything = changes(0, pc::kScreenLines - 1);

// The share of picture position s in placed position i along one axis: the part of it the
// placed position covers when it shrinks, else 1 for the nearest.
double share(int i, int s, int picture, int placed) {
    if (placed >= picture) return i * picture / placed == s ? 1 : 0;
    double f = double(picture) / placed;
    return std::max(0.0, std::min((i + 1) * f, s + 1.0) - std::max(i * f, double(s))) / f;
}

// The area average of the picture under placed pixel (x, y), channel by channel.
uint32_t areaaverage(const std::vector<uint8_t>& p, Size picture, Size placed, int x, int y) {
    double sum[4] = {};
    // Only the picture positions near the placed pixel's own can have a share.
    auto from = [](int i, int n, int m) { return std::max(0, i * n / m - 1); };
    auto to = [](int i, int n, int m) { return std::min(n, (i + 1) * n / m + 2); };
    for (int sy = from(y, picture.h, placed.h); sy < to(y, picture.h, placed.h); ++sy)
        for (int sx = from(x, picture.w, placed.w); sx < to(x, picture.w, placed.w); ++sx) {
            double part = share(x, sx, picture.w, placed.w) * share(y, sy, picture.h, placed.h);
            if (part == 0) continue;
            uint32_t c = kColours[p[size_t(sy * picture.w + sx)] & 15];
            for (int k = 0; k < 4; ++k) sum[k] += part * double(c >> (8 * k) & 0xFF);
        }
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) out |= uint32_t(std::lround(sum[k])) << (8 * k);
    return out;
}

bool near(uint32_t a, uint32_t b) {
    for (int k = 0; k < 4; ++k)
        if (std::abs(int(a >> (8 * k) & 0xFF) - int(b >> (8 * k) & 0xFF)) > 2) return false;
    return true;
}

// Up, fractional up and unequal factors, each placed off the canvas's corner.
const Placement kGrown[] = {{0, 0, {5, 4}}, {3, 1, {10, 8}}, {2, 2, {8, 6}}, {0, 3, {7, 13}}};
// Down in both directions, unequally, and down in one direction only.
const Placement kShrunk[] = {{1, 0, {3, 2}}, {0, 1, {4, 3}}, {2, 2, {2, 3}}, {0, 0, {4, 7}}};

TEST(PictureScaler, AtOneAndAboveEachPlacedPixelShowsTheNearestPicturePixelAndNothingElseIsWritten) {
    std::vector<uint8_t> p = picture(0);
    for (const Placement& at : kGrown) {
        Board board{{at.x + at.size.w + 2, at.y + at.size.h + 2}};
        host::PictureScaler scaler;
        scaler.place(kPicture, at);
        const auto& rects = scaler.draw(board.canvas(), {p.data(), kColours}, kEverything, 0);
        EXPECT_EQ(rects, (std::vector<host::Rect>{{at.x, at.y, at.size.w, at.size.h}}));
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

// Below 1x no line or column is dropped: each placed pixel is the average of what it covers
// (a direction that does not shrink keeps the nearest).
TEST(PictureScaler, BelowOneEachPlacedPixelIsTheAverageOfThePictureItCovers) {
    struct Case {
        Size picture;
        Placement at;
    };
    std::vector<Case> cases;
    for (const Placement& at : kShrunk) cases.push_back({kPicture, at});
    cases.push_back({{640, 800}, {0, 0, {582, 728}}});  // the window on a 1366 x 768 screen
    for (const Case& c : cases) {
        std::vector<uint8_t> p = picture(5, c.picture);
        Board board{{c.at.x + c.at.size.w + 1, c.at.y + c.at.size.h + 1}};
        host::PictureScaler scaler;
        scaler.place(c.picture, c.at);
        scaler.draw(board.canvas(), {p.data(), kColours}, kEverything, 0);
        for (int y = 0; y < board.size.h; ++y)
            for (int x = 0; x < board.size.w; ++x) {
                int px = x - c.at.x, py = y - c.at.y;
                if (px < 0 || py < 0 || px >= c.at.size.w || py >= c.at.size.h) {
                    ASSERT_EQ(board.at(x, y), kUntouched) << x << "," << y;
                    continue;
                }
                uint32_t want = areaaverage(p, c.picture, c.at.size, px, py);
                ASSERT_TRUE(near(board.at(x, y), want))
                    << std::hex << board.at(x, y) << " for " << want << std::dec << " at " << px << "," << py << " in "
                    << c.at.size.w << "x" << c.at.size.h;
            }
    }
}

// A changed rectangle drawn over an old picture leaves what a whole new draw would, writing
// only within the rectangles it gives back.
TEST(PictureScaler, AChangedRectangleEndsAsAWholeDrawWouldAndWritesOnlyWhereItSays) {
    std::vector<Placement> placements(std::begin(kGrown), std::end(kGrown));
    placements.insert(placements.end(), std::begin(kShrunk), std::end(kShrunk));
    for (const Placement& at : placements)
        for (int first = 0; first < kPicture.h; ++first)
            for (int last = first; last < kPicture.h; ++last)
                for (int from = 0; from < kPicture.w; ++from)
                    for (int to = from; to < kPicture.w; ++to) {
                        std::vector<uint8_t> before = picture(0), after = before, fresh = picture(3);
                        for (int y = first; y <= last; ++y)
                            for (int x = from; x <= to; ++x)
                                after[size_t(y * kPicture.w + x)] = fresh[size_t(y * kPicture.w + x)];
                        Size room{at.x + at.size.w, at.y + at.size.h};
                        Board part{room}, whole{room};
                        host::PictureScaler scaler;
                        scaler.place(kPicture, at);
                        scaler.draw(part.canvas(), {before.data(), kColours}, kEverything, 0);
                        std::vector<uint32_t> old = part.pixels;
                        std::vector<host::Rect> rects = scaler.draw(part.canvas(), {after.data(), kColours},
                                                                    changes(first, last, from, to), 0);
                        scaler.draw(whole.canvas(), {after.data(), kColours}, kEverything, 0);
                        ASSERT_EQ(part.pixels, whole.pixels)
                            << "lines " << first << ".." << last << ", columns " << from << ".." << to;
                        for (int y = 0; y < room.h; ++y)
                            for (int x = 0; x < room.w; ++x) {
                                bool said = std::any_of(rects.begin(), rects.end(), [x, y](const host::Rect& r) {
                                    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                                });
                                if (said) continue;
                                ASSERT_EQ(part.at(x, y), old[size_t(y * room.w + x)]) << x << "," << y << " outside";
                            }
                    }
}

// The play cursor is one column over a window's 128 lines: what is sent is that column, at
// any size, and the info line changed below it is a rectangle of its own.
TEST(PictureScaler, AOnePixelColumnIsSentAsAColumn) {
    std::vector<uint8_t> p = picture(1, {640, 800});
    for (Size placed : {Size{640, 800}, Size{582, 728}, Size{1280, 1600}}) {
        host::PictureScaler scaler;
        scaler.place({640, 800}, {0, 0, placed});
        Board board{placed};
        pc::DisplayChanges moved = changes(24, 151, 300, 301);
        moved.add(160, {100, 180});
        const auto& rects = scaler.draw(board.canvas(), {p.data(), kColours}, moved, 0);
        ASSERT_EQ(rects.size(), 2u) << placed.w;
        EXPECT_LE(rects[0].w, 2 * placed.w / 640 + 2) << placed.w;
        EXPECT_GE(rects[0].h, 128 * placed.h / 800) << placed.w;
        EXPECT_LE(rects[0].h, 128 * placed.h / 800 + 2) << placed.w;
        EXPECT_LE(rects[1].h, 2 * placed.h / 800 + 1) << placed.w;
    }
}

TEST(PictureScaler, LinesOutsideThePictureDrawNothing) {
    std::vector<uint8_t> p = picture(0);
    Board board{{10, 8}};
    host::PictureScaler scaler;
    scaler.place(kPicture, {0, 0, {10, 8}});
    EXPECT_TRUE(scaler.draw(board.canvas(), {p.data(), kColours}, changes(kPicture.h, kPicture.h + 5), 0).empty());
    EXPECT_TRUE(scaler.draw(board.canvas(), {p.data(), kColours}, changes(0, 2), 3).empty()) << "above the view";
    EXPECT_TRUE(scaler.draw(board.canvas(), {p.data(), kColours}, pc::DisplayChanges{}, 0).empty());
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
        {0, 0, 0, 0},        {1919, 1079, 639, 799},  // on the bars: the nearest edge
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
