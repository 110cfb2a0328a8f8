#include "support/dialog_script.h"

#include <string>

#include "pc/keyboard.h"

DialogScript dialogs;

namespace {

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

void DialogScript::message(const char* text) { messages.push_back(text); }

int DialogScript::yesno(const char* text) {
    questions.push_back(text);
    if (answers.empty()) return 0;
    int a = answers.front();
    answers.pop_front();
    return a;
}

const char* DialogScript::text(const char* prompt) {
    textprompts.push_back(prompt);
    answered_.clear();
    if (!texts.empty()) {
        answered_ = texts.front();
        texts.pop_front();
    }
    return answered_.c_str();
}

int32_t DialogScript::number(int32_t preset, const char* prompt, int32_t minimum, int32_t maximum) {
    numberprompts.push_back({formatplain(prompt), preset, minimum, maximum});
    if (numbers.empty()) return kNumberCancel;
    int32_t n = numbers.front();
    numbers.pop_front();
    return n;
}

void DialogScript::status(const char* text) {
    progress.push_back(text);
    if (int(progress.size()) == escapeat) pc::bios_stuffkey(0x011B);
}

void DialogScript::closestatus() { ++closes; }
