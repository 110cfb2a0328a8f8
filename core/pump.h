#pragma once
// The background pump: the work that must go on while the program waits or works for long,
// called by the main loop, the dialogs and long drawing.
void pump();
