#pragma once
// The command dispatcher: every button's command id ends here, with its type.
#include <cstdint>

enum : int16_t { kTypeOther = 0, kTypeLeft = 1, kTypeRight = 2, kTypeNoAsk = 9 };

// 0 when the id was -1 or the command stopped before doing anything, else 1.
int dispatch(int16_t id, int16_t type);

// Before a command that must not run while the card works: 0 to go on, 1 to abandon.
int stopsound();

// The window (0 upper, 1 lower) the next placement fills; -1 between commands.
