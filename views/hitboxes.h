#pragma once
// The places of the screen the pointer acts on, in text cells of kCellPixels square, and their
// hit tests.
#include <cstdint>

constexpr int16_t kCellPixels = 8;

struct CellBox {
    int16_t left, top, right, bottom;
    constexpr bool holds(int column, int row) const {
        return column >= left && column <= right && row >= top && row <= bottom;
    }
};

// The info lines of the upper and the lower window: a click shows the next layout.
constexpr CellBox kInfoLine[2] = {{3, 20, 76, 20}, {3, 41, 76, 41}};
// The rows of the memory box and of the disk box that a click selects, and both boxes with
// their bars.
constexpr CellBox kMemoryRows{45, 81, 56, 96}, kDiskRows{62, 81, 73, 96}, kListBoxes{45, 81, 76, 96};
// Where a double click acts: TO OTHER in the memory box, LOAD in the disk box.
constexpr CellBox kMemoryTwice{45, 81, 57, 96}, kDiskTwice{61, 81, 74, 96};
// The rows of the upper and the lower window, where the pointer marks and moves.
constexpr CellBox kWindowRows[2] = {{0, 3, 79, 18}, {0, 24, 79, 39}};
