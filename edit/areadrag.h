#pragma once
// The mouse in a sample window: the left button drags the area (grabbing an end near the
// pointer, scrolling at the window's edges), the right button sets the position cursor and
// drags a loop point near it.
#include <cstdint>

constexpr uint16_t kButtonsChanged = 256;

// window 0 upper, 1 lower; x and y from the waveform's first column and the window's top
// line; buttons: bit 0 left, bit 1 right, plus kButtonsChanged when they changed.
void areadrag(int16_t window, int16_t x, int16_t y, uint16_t buttons);
