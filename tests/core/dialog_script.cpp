#include "dialog_script.h"

#include <cstdarg>
#include <cstdio>

CoreDialogs dialogs;

namespace {

std::string format(const char* f, va_list args) {
    char text[8192];
    std::vsnprintf(text, sizeof text, f, args);
    return text;
}

std::string typed;

}  // namespace

extern "C" {

void __wrap__Z6msgboxPKcz(const char* f, ...) {
    va_list args;
    va_start(args, f);
    dialogs.messages.push_back(format(f, args));
    va_end(args);
}

int __wrap__Z8askyesnoPKcz(const char* f, ...) {
    va_list args;
    va_start(args, f);
    dialogs.questions.push_back(format(f, args));
    va_end(args);
    if (dialogs.answers.empty()) return 0;
    int a = dialogs.answers.front();
    dialogs.answers.pop_front();
    return a;
}

const char* __wrap__Z9askstringPKcz(const char* f, ...) {
    va_list args;
    va_start(args, f);
    dialogs.prompts.push_back(format(f, args));
    va_end(args);
    typed.clear();
    if (!dialogs.texts.empty()) {
        typed = dialogs.texts.front();
        dialogs.texts.pop_front();
    }
    return typed.c_str();
}
}
