#pragma once
// Scrolling the active window by a third of its width (the commands 36 and 37).
#include <cstdint>

// direction -1 left, +1 right; the window stays within the sample. Requests the redraw.
void scrollthird(int direction);
