#pragma once
// The main loop: runs from the end of start-up until QuitFlag is set.
#include <cstdint>

void mainloop();
// A command id, or a negated key code: pressed, its command run, released. Returns 0.
int buttoninvoke(int16_t code);
