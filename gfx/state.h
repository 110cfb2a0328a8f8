#pragma once
// The graphics folder's state: the screen, the keyboard and the scope trace, each as at
// start-up until the program sets it up.
#include "gfx/keyboard.h"
#include "gfx/scope.h"
#include "gfx/video.h"

struct GfxState {
    VideoState video;
    KeyboardState keyboard;
    ScopeTrace trace;
};
extern GfxState gfx;

// The record back in its start-up state, and the message buffer empty.
void resetgfx();
