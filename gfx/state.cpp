#include "gfx/state.h"

#include "gfx/keyboard.h"
#include "gfx/scope.h"
#include "gfx/text.h"
#include "gfx/video.h"

void resetgfx() {
    video = VideoState{};
    keyboard = KeyboardState{};
    trace = ScopeTrace{};
    msgbuffer[0] = 0;
}
