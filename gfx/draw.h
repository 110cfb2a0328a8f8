#pragma once
// Pixels, lines, boxes and the bevelled panel, in virtual-screen pixels (panels in cells).
#include <cstdint>

void putpixel(int16_t x, int16_t y, int16_t colour);
void hline(int16_t x1, int16_t x2, int16_t y, int16_t colour);
void vline(int16_t x, int16_t y1, int16_t y2, int16_t colour);
void fillbox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
// Each pixel becomes old colour XOR colour: the same box twice restores the screen.
void xorbox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
// A bevelled panel around the inclusive cells; style bits 0x10 / 0x20 / 0x40 / 0x80 leave
// out the top / right / bottom / left edge. Returns the fill colour.
int16_t drawpanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t style);

// A screen rectangle of cells kept in a DOS memory block: its segment, or 0 without memory.
uint16_t savearea(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void restorearea(uint16_t handle);
