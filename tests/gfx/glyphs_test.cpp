// UTF-8 texts as the font's cells, and texts cut to their fields.
#include <gtest/gtest.h>

#include <string>

#include "gfx/glyphs.h"

namespace {

std::string glyphs(const std::string& text) {
    std::string out;
    for (const char *p = text.data(), *end = p + text.size(); p < end;) out += char(nextglyph(p, end));
    return out;
}

TEST(Glyphs, CharactersTheFontHasAndQuestionMarksForTheRest) {
    struct Case {
        std::string text, cells;
    } cases[] = {
        {"plain.wav", "plain.wav"},
        {"\x10sub", "\x10sub"},                    // the directory mark is a glyph of its own
        {"caf\xc3\xa9.wav", "caf\x82.wav"},        // e acute
        {"\xc3\x85se \xc3\x9f", "\x8fse \xe1"},    // A ring, sharp s
        {"\xe2\x96\x91\xe2\x82\xa7", "\xb0\x9e"},  // light shade, peseta sign
        {"\xc2\xa0", "\xff"},                      // no-break space
        {"\xe2\x82\xac", "?"},                     // the euro sign is not in the font
        {"\xf0\x9f\x8e\xb5x", "?x"},               // nor a musical note
        {"caf\xe9.wav", "caf?.wav"},               // a Latin-1 byte is no UTF-8
        {"\xc3", "?"},                             // cut short
        {"\xc0\xaf", "??"},                        // overlong
        {"\xed\xa0\x80", "???"},                   // a surrogate
        {"\x80\xbf", "??"},                        // stray continuation bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glyphs(c.text), c.cells) << c.text;
        EXPECT_EQ(textcells(c.text), int(c.cells.size())) << c.text;
    }
}

TEST(Glyphs, LongTextsAreCutWithTheMarkThatTheyGoOn) {
    struct Case {
        std::string text;
        int cells;
        std::string fitted;
    } cases[] = {
        {"short.wav", 12, "short.wav"},
        {"twelve.cells", 12, "twelve.cells"},
        {"thirteen.cell", 12, std::string("thirteen.ce") + kGoesOn},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 3, std::string("\xc3\xa9\xc3\xa9") + kGoesOn},  // whole characters
        {"ab", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitcells(c.text, c.cells), c.fitted) << c.text;
        EXPECT_LE(textcells(fitcells(c.text, c.cells)), c.cells) << c.text;
    }
    EXPECT_EQ(glyphs(kGoesOn), "\xaf");
}

}  // namespace
