#include "core/pump.h"

#include <cstdint>

#include "core/quit.h"
#include "gfx/keyboard.h"
#include "model/app.h"
#include "model/config.h"
#include "model/engine.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "sound/mixer.h"
#include "sound/scopeview.h"

namespace {
long lastclock = -1;
}  // namespace

void corepump() {
    pc::poll();
    takecloserequest();
    long now = pc::clock();
    if (now != lastclock) {
        peakdecay();
        lastclock = now;
        // Held at its top, so that a long pause never wraps round into a double click.
        if (app.ClickCounter < INT16_MAX) ++app.ClickCounter;
        if (config.MouseValue == 0) kbdmouse();
    }
    if (engine.sndactive) mixpump();
}
