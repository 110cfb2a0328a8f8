#pragma once
// The mouse: the driver set-up, its event routine, and the pointer the program draws itself
// on the virtual screen. The pointer position and buttons live in `gfx.video` (gfx/state.h).
#include <cstdint>

// 1 when a mouse driver is present (and now configured), else 0.
int16_t mouseinit();
// The driver's event call: records the position and moves the pointer image.
void mousehandler(int16_t x, int16_t y, uint16_t buttons);
// The same logic, called by the main loop for the keyboard mouse's changes.
void mouseevent(int16_t x, int16_t y, uint16_t buttons);
// Confines the pointer to the cells x1..x2, y1..y2; unless column is -1 also puts it in the
// middle of cell (column, row).
void mouselimit(int16_t column, int16_t row, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void mouseput(int16_t x, int16_t y);
// The wheel's notches turned since the last call.
int16_t takewheel();

// Hiding does not nest: one pointershow undoes any number of pointerhide calls.
void pointerhide();
void pointershow();
void pointerforce();
void pointerredraw();
