#include "gui/screendialogs.h"

namespace {

struct ScreenDialogs final : Dialogs {
    void message(const char* text) override { boxmessage(text); }
    int yesno(const char* text) override { return boxyesno(text); }
    const char* text(const char* prompt) override { return inputtext(prompt); }
    int32_t number(int32_t preset, const char* prompt, int32_t minimum, int32_t maximum) override {
        return inputnumber(preset, prompt, minimum, maximum);
    }
    void status(const char* text) override { progressbox(text); }
    void closestatus() override { progressclose(); }
};

}  // namespace

Dialogs& screendialogs() {
    static ScreenDialogs dialogs;
    return dialogs;
}
