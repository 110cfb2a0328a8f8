#include "model/dialogs.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Before start-up installs the real dialogs, and after shutdown: nothing is shown, every
// question is answered no and every input cancelled.
struct NoDialogs final : Dialogs {
    void message(const char*) override {}
    int yesno(const char*) override { return 0; }
    const char* text(const char*) override { return ""; }
    int32_t number(int32_t, const char*, int32_t, int32_t) override { return kNumberCancel; }
    void status(const char*) override {}
    void closestatus() override {}
};
NoDialogs none;
Dialogs* current = &none;

// As large as the screen's message buffer, so that no text the dialogs could show is cut here.
constexpr int kTextBytes = 8192;
char formatted[kTextBytes];

const char* format(const char* f, va_list args) {
    std::vsnprintf(formatted, sizeof formatted, f, args);
    return formatted;
}

}  // namespace

void set_dialogs(Dialogs* dialogs) { current = dialogs ? dialogs : &none; }

void msgbox(const char* f, ...) {
    va_list args;
    va_start(args, f);
    const char* text = format(f, args);
    va_end(args);
    current->message(text);
}

int askyesno(const char* f, ...) {
    va_list args;
    va_start(args, f);
    const char* text = format(f, args);
    va_end(args);
    return current->yesno(text);
}

const char* askstring(const char* f, ...) {
    va_list args;
    va_start(args, f);
    const char* text = format(f, args);
    va_end(args);
    return current->text(text);
}

int32_t asknumber(const char* f, int32_t minimum, int32_t maximum) {
    return current->number(kNoDefault, f, minimum, maximum);
}

int32_t asknumberdef(int32_t def, const char* f, int32_t minimum, int32_t maximum) {
    return current->number(def, f, minimum, maximum);
}

void showprogress(const char* f, ...) {
    va_list args;
    va_start(args, f);
    const char* text = format(f, args);
    va_end(args);
    current->status(text);
}

void closeprogress() { current->closestatus(); }
