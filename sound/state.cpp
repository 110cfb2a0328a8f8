#include "sound/state.h"

#include "sound/scopeview.h"

SoundState soundstate;

void resetsound() {
    soundstate = SoundState{};
    meter = ScopeMeter{};
}
