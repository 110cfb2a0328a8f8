#pragma once
// The program's dialogs as the tests that answer them see them: installed in place of the
// screen's dialogs (tests/support/program_seams.cpp), so answers come from queues and every
// text is recorded.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "model/dialogs.h"

struct DialogScript final : Dialogs {
    std::deque<int32_t> numbers;    // answers to asknumberdef; empty: cancel
    std::deque<int> answers;        // answers to askyesno; empty: no
    std::deque<std::string> texts;  // answers to askstring; empty: Esc (the empty text)
    struct NumberPrompt {
        std::string text;
        int32_t preset, lo, hi;
    };
    std::vector<NumberPrompt> numberprompts;
    std::vector<std::string> messages, questions, progress, textprompts;
    int escapeat = 0;  // puts ESC into the keyboard buffer at this progress box (1-based)
    int closes = 0;

    void reset() { *this = DialogScript{}; }

    void message(const char* text) override;
    int yesno(const char* text) override;
    const char* text(const char* prompt) override;
    int32_t number(int32_t preset, const char* prompt, int32_t minimum, int32_t maximum) override;
    void status(const char* text) override;
    void closestatus() override;

private:
    std::string answered_;
};

extern DialogScript dialogs;
