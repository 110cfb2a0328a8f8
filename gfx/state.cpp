#include "gfx/state.h"

#include "gfx/text.h"

GfxState gfx;

void resetgfx() {
    gfx = GfxState{};
    msgbuffer[0] = 0;
}
