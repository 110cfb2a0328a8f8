#pragma once
// The command dispatcher: every button's command id ends here, with its type.
#include <cstdint>

#include "model/commands.h"

// 0 when the id was -1 or the command stopped before doing anything, else 1.
int dispatch(int16_t id, int16_t type);
