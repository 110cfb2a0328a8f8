#pragma once
// The core tests answer the program's dialogs themselves: the linker sends msgbox, askyesno
// and askstring here (see tests/CMakeLists.txt). Messages and questions are written down;
// answers come from the queues (no, and an empty text, when they run dry).
#include <deque>
#include <string>
#include <vector>

struct CoreDialogs {
    std::vector<std::string> messages, questions, prompts;
    std::deque<int> answers;
    std::deque<std::string> texts;

    void clear() { *this = CoreDialogs{}; }
};

extern CoreDialogs dialogs;
