#pragma once
// The command dispatcher: runs the command with this id; type 1 for the left mouse button
// (and keys), 2 for the right. Returns 1 when a command ran, 0 for id -1.
#include <cstdint>

int dispatch(int16_t id, int16_t type);
