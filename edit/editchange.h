#pragma once
// Where each edit and effect opens its step in the undo history: the bytes it may change.
#include <cstdint>

// Opens the change of edit or effect id on the active window's sample; an id that changes no
// sample's bytes or header (COPY, SAVE AREA, [F]) opens none.
void editchangebegin(int16_t id);
