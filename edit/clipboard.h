#pragma once
// The area and clipboard commands on the active window's sample. Each returns false when it
// stopped on an error (refused, ESC, out of memory): the caller then skips the final trim.
#include <cstdint>

#include "model/commands.h"
#include "store/samples.h"

// COPY, CUT and DUPLICATE.
bool copyarea(int16_t id);
// REMOVE, after its question.
bool removearea();
// PASTE and PASTE ZERO.
bool pastebytes(int16_t id);
bool zeroarea();
// SAVE AREA.
bool writearea();

// The area's bytes below Size, in order: false when there are none.
bool areabytes(const SampleSlot& s, int32_t* first, int32_t* last);
// Sets the WindowDirty bit of each window showing sample s, and views s whole.
void redrawwhole(int s);
