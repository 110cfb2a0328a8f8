#pragma once
// The screen, keyboard and scope records back in their start-up state.
void resetgfx();
