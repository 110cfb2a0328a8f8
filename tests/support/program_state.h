#pragma once
// The program's records back in their start-up state, in one step, for a fixture: every
// folder's, as start-up resets them.
#include "core/state.h"

namespace testsupport {

inline void resetprogramstate() { resetprogram(); }

// As a rig's first member: the records are fresh before the members after it set theirs up.
struct FreshProgram {
    FreshProgram() { resetprogramstate(); }
};

}  // namespace testsupport
