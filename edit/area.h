#pragma once
// Marking the area with the commands BEG, END, MARK SCRN and UNMARK, snapping its ends to
// zero crossings ([F]), and copying it to the other window's sample (area mirroring).
#include <cstdint>

#include "model/commands.h"

// BEG, END, MARK SCRN and UNMARK on the active window's sample: -1 when the id is none of
// them, else 0.
int areacommand(int16_t id);
// [F]: false when there was no area (reported).
bool fixarea();
// With areamirror on, the other window's sample takes the active window's area.
void mirrorarea();
