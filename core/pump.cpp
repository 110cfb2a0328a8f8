#include "core/pump.h"

#include <cstdint>

#include "core/quit.h"
#include "core/state.h"
#include "gfx/keyboard.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "sound/mixer.h"
#include "sound/scopeview.h"

namespace {
long lastclock = -1;
}  // namespace

void pump() {
    pc::poll();
    takecloserequest();
    long now = pc::clock();
    if (now != lastclock) {
        peakdecay();
        lastclock = now;
        // Held at its top, so that a long pause never wraps round into a double click.
        if (ClickCounter < INT16_MAX) ++ClickCounter;
        if (MouseValue == 0) kbdmouse();
    }
    if (sndactive) mixpump();
}
