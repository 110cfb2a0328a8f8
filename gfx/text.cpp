#include "gfx/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gfx/glyphs.h"
#include "gfx/state.h"
#include "gfx/vram.h"

char msgbuffer[kMessageBufferSize];

namespace {

// One glyph into its cell: glyph pixels in the foreground colour, the rest in the background.
void glyph(uint8_t c, uint8_t attribute) {
    uint8_t fg = attribute & 15, bg = attribute >> 4;
    const unsigned char* rows = kFontCp437 + 8 * c;
    int top = 8 * gfx.video.textrow + gfx.video.textfine;
    for (int r = 0; r < 8; ++r) {
        uint32_t at = pixelat(8 * gfx.video.textcolumn, top + r);
        uint8_t* m = vram(at, 8);
        for (uint32_t i = 0; i < 8; ++i) m[(at + i) & (pc::kDisplayPixels - 1)] = (rows[r] & (0x80 >> i)) ? fg : bg;
    }
    if (++gfx.video.textcolumn > 79) {
        gfx.video.textcolumn = 0;
        ++gfx.video.textrow;
    }
}

}  // namespace

void textpos(int16_t column, int16_t row) {
    gfx.video.textcolumn = column;
    gfx.video.textrow = row;
}
void textfine(int16_t pixels) { gfx.video.textfine = pixels; }
int16_t textcol() { return gfx.video.textcolumn; }
int16_t textrow() { return gfx.video.textrow; }

void putch(uint8_t character, uint8_t attribute) {
    VideoBusy busy;
    glyph(character, attribute);
}

void putstr(const char* text, uint8_t attribute) { putstrn(1000, text, attribute); }

void putstrn(int16_t count, const char* text, uint8_t attribute) {
    VideoBusy busy;
    const char* end = text + std::strlen(text);
    for (int i = 0; i < count && text < end; ++i) glyph(nextglyph(text, end), attribute);
}

void putspaces(int16_t count, uint8_t attribute) {
    VideoBusy busy;
    for (int i = 0; i < count; ++i) glyph(' ', attribute);
}

void drawtext(const char* text, uint8_t attribute) {
    int16_t column = gfx.video.textcolumn, row = gfx.video.textrow;
    const char* line = text;
    for (;;) {
        textpos(column, row++);
        const char* end = line;
        while (*end && *end != '\n') ++end;
        int cells = textcells(std::string_view(line, size_t(end - line)));
        putstrn(int16_t(cells < 80 ? cells : 80), line, attribute);
        if (*end != '\n') return;
        line = end + 1;
    }
}

void printat(uint8_t attribute, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(msgbuffer, sizeof msgbuffer, format, args);
    va_end(args);
    putstrn(250, msgbuffer, attribute);
}

int16_t textlines(const char* text) {
    int16_t n = 0;
    for (; *text; ++text) n = int16_t(n + (*text == '\n'));
    return n;
}

int16_t textwidth(const char* text) {
    int16_t longest = 0, current = 0;
    for (const char* end = text + std::strlen(text); text < end;) {
        if (*text == '\n') {
            current = 0;
            ++text;
            continue;
        }
        nextglyph(text, end);
        if (++current > longest) longest = current;
    }
    return longest;
}
