#pragma once
// The two sample windows: the waveform and its three marks (area band, cursor, loop brackets),
// the marks drawn by XOR so that drawing one again removes it.
#include <cstdint>

#include "model/redraw.h"

constexpr int16_t kWindowLeft = 24;
constexpr int16_t kWindowRight = 615;
constexpr int16_t kWindowLines = 128;

// The first line of window w (0 upper, 1 lower).
constexpr int16_t windowtop(int w) { return w == 0 ? 24 : 192; }

// w = 0 or 1 redraws window w; w + kMarksOnly only refreshes its cursor and loop brackets.
void windraw(int16_t w);
void drawcursor(int16_t w);
void drawloop(int16_t w);
void drawarea(int16_t w);
