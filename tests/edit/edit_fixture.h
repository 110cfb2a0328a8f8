#pragma once
// The effect fixture driving the editing commands through editcommand, with the answers to
// their questions and prompts.
#include <string>
#include <vector>

#include "edit/editing.h"
#include "effects_fixture.h"
#include "store/state.h"

class EditTest : public EffectsTest {
protected:
    // Runs command id with these typed texts and yes/no answers; returns editcommand's result.
    int edit(int16_t id, std::vector<std::string> texts = {}, std::vector<int> answers = {}) {
        dialogs.texts.assign(texts.begin(), texts.end());
        dialogs.answers.assign(answers.begin(), answers.end());
        return editcommand(id);
    }
    // Fills the clipboard with b.
    void clip(const Bytes& b) {
        put(kClipboard, 0, b);
        store.SampleTable[kClipboard].Size = int32_t(b.size());
    }
    void loop(int s, int32_t start, int32_t end) {
        store.SampleTable[s].Header.setLoopStart(start);
        store.SampleTable[s].Header.setLoopEnd(end);
        store.SampleTable[s].Header.setLoopSet(true);
    }
    using Strings = std::vector<std::string>;
};
