#pragma once
// The effect commands (ids 1001..1025), entered after the checks that guard every edit.
#include <cstdint>

// Runs the effect of that command id on the active window's sample: -1 when the id is not
// an effect's, else 0.
int effectcommand(int16_t id);
// Whether the id is one of the effect commands.
bool iseffect(int16_t id);
