#pragma once
// The background pump: the work that must go on while the program waits or works for long.
// core/ installs it at start-up; the dialogs and long drawing call it.
void set_pump(void (*pump)());
void pump();
