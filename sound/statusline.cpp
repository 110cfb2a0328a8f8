// The status line under the transport buttons, where the engine reports what it does. A
// dialog may cover it, so it waits while one is open.
#include <cstdarg>
#include <cstdio>

#include "gfx/attributes.h"
#include "gfx/text.h"
#include "model/app.h"
#include "model/dialogs.h"
#include "sound/mixer.h"

void statusline(const char* format, ...) {
    if (app.DialogOpen) return;
    char text[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    textpos(46, 58);
    putstr(text, kAttrStatus);
}
