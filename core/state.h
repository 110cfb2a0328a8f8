#pragma once
// What core/ keeps between calls, its reset, and the reset of the whole program: every folder's
// records in their start-up state, the top first (the undo history gives its chunks back before
// the store closes). Start-up runs it first; the test fixtures run it, or one folder's reset.

struct CoreState {
    // The timer tick the pump last served.
    long lastclock = -1;
    // The window's close button was pressed with unsaved samples: the main loop asks.
    bool closewaiting = false;
};
extern CoreState corestate;

void resetcore();
void resetprogram();
