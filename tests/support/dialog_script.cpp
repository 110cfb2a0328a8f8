#include "support/dialog_script.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "model/dialogs.h"
#include "pc/keyboard.h"

DialogScript dialogs;

namespace {

std::string format(const char* f, va_list args) {
    char text[8192];
    std::vsnprintf(text, sizeof text, f, args);
    return text;
}

// The real prompts pass their text through the formatting routine.
std::string formatplain(const char* f) {
    std::string out;
    for (const char* c = f; *c; ++c) {
        out += *c;
        if (c[0] == '%' && c[1] == '%') ++c;
    }
    return out;
}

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

int32_t __wrap__Z12asknumberdefiPKcii(int32_t preset, const char* f, int32_t lo, int32_t hi) {
    dialogs.numberprompts.push_back({formatplain(f), preset, lo, hi});
    if (dialogs.numbers.empty()) return kNumberCancel;
    int32_t n = dialogs.numbers.front();
    dialogs.numbers.pop_front();
    return n;
}

const char* __wrap__Z9askstringPKcz(const char* f, ...) {
    static std::string text;
    va_list args;
    va_start(args, f);
    dialogs.textprompts.push_back(format(f, args));
    va_end(args);
    text.clear();
    if (!dialogs.texts.empty()) {
        text = dialogs.texts.front();
        dialogs.texts.pop_front();
    }
    return text.c_str();
}

void __wrap__Z12showprogressPKcz(const char* f, ...) {
    va_list args;
    va_start(args, f);
    dialogs.progress.push_back(format(f, args));
    va_end(args);
    if (int(dialogs.progress.size()) == dialogs.escapeat) pc::bios_stuffkey(0x011B);
}

void __wrap__Z13closeprogressv() { ++dialogs.closes; }
}
