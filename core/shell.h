#pragma once
// The DOS shell command: the user's shell in the terminal the program was started from.

// 0 when the stop-sound step refused, else 1.
int dosshell();
