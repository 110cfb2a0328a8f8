#include "core/pump.h"

#include <cstdint>

#include "core/state.h"
#include "gfx/keyboard.h"
#include "pc/clock.h"
#include "pc/machine.h"

namespace {
long lastclock = -1;
}  // namespace

void pump() {
    pc::poll();
    long now = pc::clock();
    if (now != lastclock) {
        // peakdecay: the spectrum bars' peaks fall once a tick.
        lastclock = now;
        // Held at its top, so that a long pause never wraps round into a double click.
        if (ClickCounter < INT16_MAX) ++ClickCounter;
        if (MouseValue == 0) kbdmouse();
    }
    // mixpump while sndactive: tops up the card's ring, or takes in what it recorded.
}
