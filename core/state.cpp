#include "core/state.h"

#include "driver/state.h"
#include "edit/state.h"
#include "files/state.h"
#include "gfx/state.h"
#include "gui/state.h"
#include "model/state.h"
#include "sound/state.h"
#include "store/state.h"

CoreState corestate;

void resetcore() { corestate = CoreState{}; }

void resetprogram() {
    resetcore();
    resetedit();
    resetsound();
    resetgui();
    resetfiles();
    resetstore();
    resetgfx();
    resetdriver();
    resetmodel();
}
