#pragma once
// The program's dialogs as the tests that answer them see them: the link wraps the dialog
// functions (see tests/CMakeLists.txt), so answers come from queues and every text is recorded.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct DialogScript {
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
};

extern DialogScript dialogs;
