#pragma once
// The view, position and transport commands of the sample windows, and the two checks that
// guard every editing and effect command.
#include <cstdint>

// -1 when the id is not one of these commands (after the checks passed), else 0.
int transportcommand(int16_t id, int16_t type);
