#pragma once
// What edit/ keeps between calls beside the undo history and the program's random numbers, and
// the reset of all three (the history gives its chunks back to the store first).
#include <cstdint>

// The loop point a right drag holds (areadrag).
enum : int16_t { kNoLoopDrag = 0, kDragLoopStart = 1, kDragLoopEnd = 2 };

struct EditState {
    int16_t loopdrag = kNoLoopDrag;
};
extern EditState editstate;

void resetedit();
