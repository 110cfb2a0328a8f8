#pragma once
// The driver's record back in its start-up state.
void resetdriver();
