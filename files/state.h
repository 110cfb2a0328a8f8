#pragma once
// The disk box's list back in its start-up state.
void resetfiles();
