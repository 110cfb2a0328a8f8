#pragma once
// The editing commands: the clipboard commands, [F], and the effects, each after the checks
// that keep edits off the clipboard and off a window without a sample.
#include <cstdint>

// -1 when the id is none of these commands, else 0.
int editcommand(int16_t id);
