#include "gfx/draw.h"

#include "fixture.h"
#include "pc/display.h"
#include "pc/memory.h"

namespace {

using testsupport::pixel;

using DrawTest = ScreenTest;

struct LineCase {
    int a, b;         // the ends as given
    int first, last;  // the pixels drawn
};

TEST_F(DrawTest, HorizontalLinesAreOrderedAndClipped) {
    for (LineCase c :
         {LineCase{10, 10, 10, 10}, {-20, 700, 0, 639}, {50, 20, 20, 50}, {3, 12, 3, 12}, {630, 900, 630, 639}}) {
        fillbox(0, 100, 639, 100, 0);
        hline(int16_t(c.a), int16_t(c.b), 100, 13);
        for (int x = 0; x < 640; ++x)
            EXPECT_EQ(pixel(x, 100), (x >= c.first && x <= c.last) ? 13 : 0) << c.a << ".." << c.b << " at x " << x;
    }
    EXPECT_TRUE(box_is(0, 99, 639, 99, 0));
    EXPECT_TRUE(box_is(0, 101, 639, 101, 0));
}

TEST_F(DrawTest, VerticalLinesAreOrderedAndClipped) {
    for (LineCase c : {LineCase{-5, 900, 0, 799}, {40, 40, 40, 40}, {30, 20, 20, 30}}) {
        fillbox(0, 0, 639, 799, 0);
        vline(7, int16_t(c.a), int16_t(c.b), 14);
        for (int y = 0; y < 800; ++y) EXPECT_EQ(pixel(7, y), (y >= c.first && y <= c.last) ? 14 : 0) << y;
        EXPECT_EQ(count_colour(14), c.last - c.first + 1);
    }
}

TEST_F(DrawTest, FillboxTakesCornersInEitherOrder) {
    fillbox(20, 30, 10, 25, 9);
    EXPECT_TRUE(box_is(10, 25, 20, 30, 9));
    EXPECT_EQ(count_colour(9), 11 * 6);
}

TEST_F(DrawTest, XorboxTwiceRestoresTheScreen) {
    for (int i = 0; i < 16; ++i) fillbox(int16_t(i * 40), 0, int16_t(i * 40 + 39), 799, int16_t(i));
    putpixel(101, 53, 3);
    auto before = snapshot();
    xorbox(95, 50, 173, 60, 15);
    EXPECT_EQ(pixel(101, 53), 3 ^ 15);
    EXPECT_EQ(pixel(173, 60), 4 ^ 15);
    EXPECT_EQ(pixel(174, 60), 4);
    xorbox(173, 60, 95, 50, 15);
    EXPECT_EQ(snapshot(), before);
}

// The bounding box of the pixels that are not colour c.
struct Bounds {
    int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1;
};
Bounds changed(int background) {
    Bounds b;
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 640; ++x)
            if (pixel(x, y) != background)
                b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
    return b;
}

TEST_F(DrawTest, RaisedPanelGeometryAndColours) {
    fillbox(0, 0, 639, 799, 12);
    EXPECT_EQ(drawpanel(10, 5, 20, 5, 1), 6);
    Bounds b = changed(12);
    EXPECT_EQ(b.x1, 77);
    EXPECT_EQ(b.x2, 170);
    EXPECT_EQ(b.y1, 37);
    EXPECT_EQ(b.y2, 50);
    EXPECT_TRUE(box_is(79, 39, 168, 48, 6));  // cells and the margin of fill
    EXPECT_EQ(pixel(100, 37), 7);             // top edge, light
    EXPECT_EQ(pixel(100, 38), 7);
    EXPECT_EQ(pixel(100, 49), 5);  // bottom edge, dark
    EXPECT_EQ(pixel(100, 50), 5);
    EXPECT_EQ(pixel(77, 44), 7);   // left edge
    EXPECT_EQ(pixel(170, 44), 5);  // right edge
    EXPECT_EQ(pixel(77, 50), 6);   // bottom-left mitre
    EXPECT_EQ(pixel(78, 49), 6);
    EXPECT_EQ(pixel(170, 37), 6);  // top-right mitre
    EXPECT_EQ(pixel(169, 38), 6);
}

TEST_F(DrawTest, PanelStylesChooseColoursAndGrow) {
    struct Case {
        int style, fill, topleft, bottomright, grow;
    };
    for (Case c : {Case{0, 0, 5, 7, 0},
                   {2, 6, 5, 7, 0},
                   {7, 2, 3, 1, 4},
                   {8, 0, 5, 10, 0},
                   {11, 9, 10, 5, 4},
                   {13, 11, 7, 5, 0},
                   {-1, 9, 9, 9, 0}}) {
        fillbox(0, 0, 639, 799, 12);
        EXPECT_EQ(drawpanel(10, 10, 12, 11, int16_t(c.style)), c.fill) << c.style;
        int X1 = 80 - c.grow, Y1 = 80 - c.grow, X2 = 103 + c.grow, Y2 = 95 + c.grow;
        Bounds b = changed(12);
        EXPECT_EQ(b.x1, X1 - 3) << c.style;
        EXPECT_EQ(b.x2, X2 + 3) << c.style;
        EXPECT_EQ(b.y2, Y2 + 3) << c.style;
        EXPECT_EQ(pixel(X1 + 2, Y1 - 3), c.topleft) << c.style;
        EXPECT_EQ(pixel(X1 + 2, Y2 + 3), c.bottomright) << c.style;
        EXPECT_EQ(pixel(X1, Y1), c.fill) << c.style;
    }
}

TEST_F(DrawTest, EdgeBitsLeaveOutEdgesAndMitres) {
    struct Case {
        int bit;
        int x, y;  // a pixel of the edge left out
    };
    for (Case c : {Case{0x10, 100, 37}, {0x20, 170, 44}, {0x40, 100, 50}, {0x80, 77, 44}}) {
        fillbox(0, 0, 639, 799, 12);
        drawpanel(10, 5, 20, 5, int16_t(1 | c.bit));
        EXPECT_EQ(pixel(c.x, c.y), 12) << std::hex << c.bit;
    }
    fillbox(0, 0, 639, 799, 12);
    drawpanel(10, 5, 20, 5, 1 | 0x40);
    EXPECT_EQ(pixel(77, 50), 12);  // no bottom-left mitre without the bottom edge
    EXPECT_EQ(pixel(170, 37), 6);  // the top-right one stays
}

TEST_F(DrawTest, SaveAreaRestoresTheCellsOnce) {
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 640; ++x) pc::display_memory()[640 * y + x] = uint8_t((x * 7 + y * 3) & 15);
    auto before = snapshot();
    uint16_t h = savearea(2, 3, 5, 6);
    ASSERT_NE(h, 0);
    const uint8_t* block = pc::farptr(h, 0);
    EXPECT_EQ(block[0] | block[1] << 8, 80 * 24 + 2);  // offset of the top-left byte
    EXPECT_EQ(block[2] | block[3] << 8, 32);           // lines
    EXPECT_EQ(block[4] | block[5] << 8, 4);            // width in bytes
    // The top line's planes, a byte's width apart: plane k of a byte is bit k of its eight
    // pixels, the leftmost in bit 7.
    for (int k = 0; k < 4; ++k)
        for (int b = 0; b < 4; ++b) {
            int plane = 0;
            for (int i = 0; i < 8; ++i) plane = plane << 1 | ((before[size_t(640 * 24 + 16 + 8 * b + i)] >> k) & 1);
            EXPECT_EQ(block[6 + 4 * k + b], plane) << "plane " << k << " byte " << b;
        }
    fillbox(0, 0, 639, 799, 0);
    pc::DisplayChanges changes;
    pc::take_display_changes(changes);
    restorearea(h);
    // The area's pixels are marked written, and no other.
    changes = {};
    pc::take_display_changes(changes);
    EXPECT_EQ(changes.lines.first, 24);
    EXPECT_EQ(changes.lines.last, 55);
    for (int y = 24; y <= 55; ++y) EXPECT_EQ(changes.columns[y].first, 16) << y;
    for (int y = 24; y <= 55; ++y) EXPECT_EQ(changes.columns[y].last, 47) << y;
    auto after = snapshot();
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 640; ++x) {
            bool inside = x >= 16 && x <= 47 && y >= 24 && y <= 55;
            ASSERT_EQ(after[size_t(640 * y + x)], inside ? before[size_t(640 * y + x)] : 0) << x << "," << y;
        }
    uint16_t segment;
    ASSERT_EQ(pc::dos_allocmem(1, &segment), 0);
    EXPECT_EQ(segment, h);  // the block went back to DOS
}

TEST_F(DrawTest, SaveAreaWithoutMemoryIsNotRestored) {
    uint16_t segment;
    while (pc::dos_allocmem(0x1000, &segment) == 0) {
    }
    while (pc::dos_allocmem(1, &segment) == 0) {
    }
    fillbox(0, 0, 639, 799, 4);
    EXPECT_EQ(savearea(0, 0, 79, 30), 0);
    auto before = snapshot();
    restorearea(0);
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
