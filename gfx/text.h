#pragma once
// Text on the graphics screen: 8 x 8 glyphs of the code page 437 font (UTF-8 texts shown with
// the glyphs it has, gfx/glyphs.h) at a text cursor
// (column 0..79, row 0..99, and a fine offset in pixel lines), and key names in a 3 x 5 font.
// An attribute is background colour in the high four bits, foreground in the low four.
#include <cstdint>

extern const unsigned char kFontCp437[2048];

constexpr int kMessageBufferSize = 8192;
// The one message buffer the printf-style screen texts and the dialogs' texts are formatted
// into. Scratch, not state: whoever formats next writes it and reads it at once, so it stands
// apart from the gfx record and its owners.
extern char msgbuffer[kMessageBufferSize];

void textpos(int16_t column, int16_t row);
void textfine(int16_t pixels);
int16_t textcol();
int16_t textrow();

void putch(uint8_t character, uint8_t attribute);
void putstr(const char* text, uint8_t attribute);                  // at most 1000 characters
void putstrn(int16_t count, const char* text, uint8_t attribute);  // at most count cells
void putspaces(int16_t count, uint8_t attribute);

// Several lines separated by byte 0x0A, each starting at the entry column.
void drawtext(const char* text, uint8_t attribute);
void printat(uint8_t attribute, const char* format, ...) __attribute__((format(printf, 2, 3)));
void drawsmall(uint8_t attribute, int16_t x, int16_t y, const char* format, ...) __attribute__((format(printf, 4, 5)));

int16_t textlines(const char* text);
int16_t textwidth(const char* text);
