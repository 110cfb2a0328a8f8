#pragma once
// Scrolling the active window by a third of its width (the commands 36 and 37), and zooming
// a window around a column (the wheel).
#include <cstdint>

// direction -1 left, +1 right; the window stays within the sample. Requests the redraw.
void scrollthird(int direction);
// Zooms window w (0 upper, 1 lower) in by notches halvings of Zoom (negative: out), keeping
// the byte under column (0..591) where it is; never further out than the whole sample.
void zoomaround(int16_t w, int32_t column, int notches);
