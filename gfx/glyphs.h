#pragma once
// Texts as the screen font's cells. Texts are UTF-8, as Linux names are: each character the
// code page 437 font has is drawn with its glyph, any other character, and any byte that
// starts no UTF-8 character, as '?'. Bytes below 80h are the font's glyphs as they are.
#include <cstdint>
#include <string>
#include <string_view>

// The glyph of the character at p, moving p past it.
uint8_t nextglyph(const char*& p, const char* end);

// The cells text takes: one a character.
int textcells(std::string_view text);

// The mark in a text's last cell that says the text goes on past its field: "»".
extern const char* const kGoesOn;

// text cut to at most cells cells: a text that does not fit keeps cells - 1 of its characters
// and ends in kGoesOn.
std::string fitcells(std::string_view text, int cells);

// The mark in a field's first cell that says the text began before it: "«".
extern const char* const kGoesBack;

// The end of text that takes at most cells cells: the whole text when it fits.
std::string_view lastcells(std::string_view text, int cells);
