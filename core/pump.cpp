#include "core/pump.h"

#include <cstdint>
#include <utility>

#include "core/quit.h"
#include "core/state.h"
#include "gfx/keyboard.h"
#include "model/app.h"
#include "model/config.h"
#include "model/engine.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "sound/mixer.h"
#include "sound/scopeview.h"

namespace {
// The pump's own work can report progress (an error of the store seen by the mixer): that
// report must not run the pump again inside itself.
bool pumping = false;
// Kept for as long as the pump runs, poll's throw too.
struct Pumping {
    bool outer = std::exchange(pumping, true);
    ~Pumping() { pumping = outer; }
};
}  // namespace

void corepump(PumpFrom from) {
    if (from == PumpFrom::Work && pumping) return;
    Pumping inside;
    if (from == PumpFrom::Work)
        pc::work_step();
    else
        pc::poll();
    takecloserequest();
    long now = pc::clock();
    if (now != corestate.lastclock) {
        peakdecay();
        corestate.lastclock = now;
        // Held at its top, so that a long pause never wraps round into a double click.
        if (app.ClickCounter < INT16_MAX) ++app.ClickCounter;
        if (config.MouseValue == 0) kbdmouse();
    }
    if (engine.sndactive) mixpump();
}
