#pragma once
// Around the windows: the window titles, the info lines with their five layouts, the bars that
// mark the active window; at the bottom right the memory and disk boxes.
#include <cstdint>

constexpr int kInfoModes = 5;
constexpr int kInfoCells = 74;
constexpr int kBoxRows = 16;

// Bit 0 of how: the titles too. Always both info lines and the active-window bars.
void infoview(int16_t how);
// One info line of sample s in layout mode, its text from column - 1 of row.
void infoline(int16_t column, int16_t row, int16_t s, int16_t mode);
// Bit 0 the memory box, bit 1 the disk box; the SM list after either.
void listview(int16_t which);
// One box (0 memory, 1 disk) at (column, row) with its scroll bar in barcolumn.
void listbox(int16_t box, int16_t column, int16_t row, int16_t barcolumn);
