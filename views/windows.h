#pragma once
// The two sample windows: the waveform and its three marks (area band, cursor, loop brackets),
// the marks drawn by XOR so that drawing one again removes it.
#include <cstdint>

constexpr int16_t kWindowLeft = 24;
constexpr int16_t kWindowRight = 615;
constexpr int16_t kWindowLines = 128;
constexpr int16_t kMarksOnly = 16;

// The first line of window w (0 upper, 1 lower).
constexpr int16_t windowtop(int w) { return w == 0 ? 24 : 192; }

// w = 0 or 1 redraws window w; w + kMarksOnly only refreshes its cursor and loop brackets.
void windraw(int16_t w);
void drawcursor(int16_t w);
// The column where window w draws the cursor for position p, -1 when it draws none.
int cursorcolumn(int16_t w, int32_t p);
void drawloop(int16_t w);
void drawarea(int16_t w);
