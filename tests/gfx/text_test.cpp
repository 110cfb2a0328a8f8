#include "gfx/text.h"

#include "fixture.h"
#include "gfx/draw.h"

namespace {

using testsupport::cell_attribute;
using testsupport::pixel;
using testsupport::screen_text;

using TextTest = ScreenTest;

TEST_F(TextTest, PutchPaintsTheCellAndAdvances) {
    textpos(3, 2);
    putch('A', 0x68);
    EXPECT_EQ(screen_text(3, 2, 1), "A");
    EXPECT_EQ(cell_attribute(3, 2), 0x68);
    EXPECT_EQ(textcol(), 4);
    EXPECT_EQ(textrow(), 2);
    textpos(79, 7);
    putch('Z', 0x1F);
    EXPECT_EQ(textcol(), 0);
    EXPECT_EQ(textrow(), 8);
    putch('y', 0x1F);
    EXPECT_EQ(screen_text(79, 7, 1) + screen_text(0, 8, 1), "Zy");
}

TEST_F(TextTest, PutchPaintsEveryPixelOfTheCell) {
    fillbox(0, 0, 639, 799, 13);
    textpos(0, 0);
    putch(' ', 0x30);
    EXPECT_TRUE(box_is(0, 0, 7, 7, 3));
    putch(0xDB, 0x3A);  // full block
    EXPECT_TRUE(box_is(8, 0, 15, 7, 10));
    EXPECT_EQ(pixel(16, 0), 13);
    EXPECT_EQ(pixel(0, 8), 13);
}

TEST_F(TextTest, StringsStopAtCountOrZero) {
    textpos(0, 0);
    putstr("Korvante\nV3", 0x07);
    EXPECT_EQ(screen_text(0, 0, 8), "Korvante");
    EXPECT_EQ(screen_text(9, 0, 2), "V3");
    for (int r = 0; r < 8; ++r)  // the line break is a glyph here: a circle in a block
        for (int c = 0; c < 8; ++c) EXPECT_EQ(pixel(64 + c, r), (kFontCp437[0x50 + r] & (0x80 >> c)) ? 7 : 0);
    EXPECT_EQ(textcol(), 11);
    textpos(0, 1);
    putstrn(3, "abcdef", 0x07);
    EXPECT_EQ(textcol(), 3);
    putstrn(10, "xy", 0x07);
    EXPECT_EQ(textcol(), 5);
    EXPECT_EQ(screen_text(0, 1, 5), "abcxy");
}

TEST_F(TextTest, PutspacesPaintsTheBackground) {
    fillbox(0, 0, 639, 799, 1);
    textpos(4, 4);
    putspaces(3, 0x60);
    EXPECT_TRUE(box_is(32, 32, 55, 39, 6));
    EXPECT_EQ(pixel(56, 32), 1);
    EXPECT_EQ(pixel(31, 32), 1);
}

TEST_F(TextTest, DrawtextStartsEachLineAtTheEntryColumn) {
    textpos(10, 5);
    drawtext("ab\ncd", 0x70);
    EXPECT_EQ(screen_text(10, 5, 2), "ab");
    EXPECT_EQ(screen_text(10, 6, 2), "cd");
    EXPECT_EQ(textcol(), 12);
    EXPECT_EQ(textrow(), 6);
    textpos(20, 10);
    drawtext("x\n", 0x70);
    EXPECT_EQ(textcol(), 20);  // the empty last line only moves the cursor
    EXPECT_EQ(textrow(), 11);
    auto before = snapshot();
    textpos(30, 30);
    drawtext("", 0x70);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(TextTest, FineOffsetDrawsLower) {
    textpos(2, 2);
    textfine(1);
    putstr("OK", 0x6F);
    textfine(0);
    EXPECT_EQ(screen_text(2, 2, 2, 1), "OK");
    EXPECT_EQ(cell_attribute(2, 2, 1), 0x6F);
    EXPECT_NE(screen_text(2, 2, 2, 0), "OK");
}

TEST_F(TextTest, PrintatFormatsIntoTheMessageBuffer) {
    textpos(0, 20);
    printat(0x0F, "%5i Hz %s", 13000, "ok");
    EXPECT_EQ(screen_text(0, 20, 11), "13000 Hz ok");
    EXPECT_STREQ(msgbuffer, "13000 Hz ok");
    std::string longtext(300, 'q');
    textpos(0, 30);
    printat(0x0F, "%s", longtext.c_str());
    EXPECT_EQ(textrow() * 80 + textcol(), 30 * 80 + 250);  // at most 250 characters
}

TEST_F(TextTest, WidthAndLinesOfTexts) {
    struct Case {
        const char* text;
        int width, lines;
    };
    for (Case c : {Case{"", 0, 0}, {"abc", 3, 0}, {"ab\nlonger\nx", 6, 2}, {"a\n", 1, 1}, {"\n\n", 0, 2}}) {
        EXPECT_EQ(textwidth(c.text), c.width) << c.text;
        EXPECT_EQ(textlines(c.text), c.lines) << c.text;
    }
}

TEST_F(TextTest, SmallFontKeyName) {
    fillbox(0, 0, 639, 799, 9);
    drawsmall(0x38, 100, 40, "s%s", "F3");
    // Three overlapping 5 x 7 boxes in the background colour, nothing else touched.
    for (int y = 38; y <= 46; ++y)
        for (int x = 98; x <= 112; ++x) {
            bool inside = x >= 99 && x <= 111 && y >= 39 && y <= 45;
            if (!inside)
                EXPECT_EQ(pixel(x, y), 9) << x << "," << y;
            else
                EXPECT_TRUE(pixel(x, y) == 3 || pixel(x, y) == 8) << x << "," << y;
        }
    // The glyphs' rows: s = 3 4 2 1 6, F = 7 4 7 4 4, 3 = 7 1 7 1 7.
    const int rows[3][5] = {{3, 4, 2, 1, 6}, {7, 4, 7, 4, 4}, {7, 1, 7, 1, 7}};
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(pixel(100 + 4 * g + j, 40 + i), (rows[g][i] >> (2 - j)) & 1 ? 8 : 3)
                    << g << " " << i << " " << j;
    EXPECT_EQ(pixel(103, 40), 3);  // the gap column between glyphs
}

}  // namespace
