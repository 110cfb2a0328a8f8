#pragma once
// The window marks the sample store asks to be drawn again when a sample's cursor moves.
// views/ installs the drawer at start-up.
#include <cstdint>

void set_cursor_drawer(void (*draw)(int16_t window));
// XOR-draws the cursor of window w (0 upper, 1 lower): once to remove it, once to show it.
void drawcursormark(int16_t window);
