#include "gfx/debugtrace.h"

#include <cstdarg>
#include <cstdio>

#include "gfx/text.h"
#include "model/config.h"

void debugtrace(const char* format, ...) {
    if (!switches.debugmode) return;
    char text[32];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    textpos(53, 58);
    putstr(text, 0x0F);
}
