// Console stand-ins for the dialogs until the graphic dialogs exist: messages go to the
// console, questions take the safe answer (no, empty, cancel).
#include "gui/dialogs.h"

#include <cstdarg>
#include <cstdio>

#include "pc/dos.h"

namespace {
char message[8192];

void format_message(const char* format, va_list args) { std::vsnprintf(message, sizeof message, format, args); }
}  // namespace

void msgbox(const char* format, ...) {
    va_list args;
    va_start(args, format);
    format_message(format, args);
    va_end(args);
    pc::con_printf("%s\n", message);
}

int askyesno(const char* format, ...) {
    va_list args;
    va_start(args, format);
    format_message(format, args);
    va_end(args);
    pc::con_printf("%s\n", message);
    return 0;
}

const char* askstring(const char*, ...) { return ""; }

int32_t asknumber(const char*, int32_t, int32_t) { return kNumberCancel; }

int32_t asknumberdef(int32_t, const char* format, int32_t minimum, int32_t maximum) {
    return asknumber(format, minimum, maximum);
}

void showprogress(const char*, ...) {}

void closeprogress() {}
