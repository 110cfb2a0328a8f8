// Pressing, releasing and invoking buttons.
#include "core/dispatch.h"
#include "core/fatal.h"
#include "gui/buttons.h"
#include "pc/dos.h"

Button ButtonTable[kButtonSlots];
int16_t ButtonCount = 0;
int16_t PressedButton = -1, RunButtonsFirst = 0, ScrollButtonsFirst = 0, ListArrowsFirst = 0;

namespace {
void setstate(int16_t i, uint8_t state) { ButtonTable[i].flags = uint8_t((ButtonTable[i].flags & ~kButtonState) | state); }
}  // namespace

int16_t buttonhit(int16_t x, int16_t y) {
    for (int16_t i = 0; i < ButtonCount; ++i) {
        const Button& b = ButtonTable[i];
        if (x >= 8 * b.x1 - 2 && x <= 8 * b.x2 + 10 && y >= 8 * b.y1 - 2 && y <= 8 * b.y2 + 10) return i;
    }
    return -1;
}

int16_t buttonpress(int16_t x, int16_t y) {
    // A second press before the release (the other mouse button) gives up the first button:
    // it comes up without running.
    if (PressedButton != -1) {
        setstate(PressedButton, kButtonUp);
        buttondraw(PressedButton);
    }
    int16_t i = PressedButton = buttonhit(x, y);
    if (i == -1) return -1;
    uint8_t kind = ButtonTable[i].flags;
    if (kind & kButtonRadio) {
        int16_t first = i;
        while (first > 0 && (ButtonTable[first - 1].flags & kButtonRadio)) --first;
        for (int16_t j = first; j < ButtonCount && (ButtonTable[j].flags & kButtonRadio); ++j) {
            if (j == i) continue;
            uint8_t before = ButtonTable[j].flags;
            setstate(j, kButtonUp);
            if (ButtonTable[j].flags != before) buttondraw(j);
        }
    }
    if (kind & kButtonRun) runbuttonsreset();
    setstate(i, kButtonDown);
    buttondraw(i);
    if (!(kind & (kButtonRadio | kButtonRun))) return -1;
    PressedButton = -1;
    return ButtonTable[i].cmd;
}

int16_t buttonrelease() {
    int16_t i = PressedButton;
    if (i == -1) return -1;
    if (ButtonTable[i].flags & kButtonToggle) ButtonTable[i].flags ^= kButtonOn;
    setstate(i, kButtonUp);
    buttondraw(i);
    PressedButton = -1;
    return ButtonTable[i].cmd;
}

int16_t buttoncmdseek(int16_t cmd) {
    for (int16_t i = 0; i < ButtonCount; ++i)
        if (ButtonTable[i].cmd == cmd) return i;
    pc::con_printf("FATAL! buttoncmdseeknotfounderror (%i)!", cmd);
    throw Fatal{};
}

std::string buttonname(int16_t cmd) {
    for (int16_t i = 0; i < ButtonCount; ++i) {
        if (ButtonTable[i].cmd != cmd) continue;
        std::string name;
        for (const char* c = ButtonTable[i].label; *c; ++c)
            if (*c != '\n') name += *c;
        size_t first = name.find_first_not_of(' ');
        return first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(' ') - first + 1);
    }
    return "";
}

int buttoninvoke(int16_t code) {
    if (code < 0) {
        int16_t i = 0;
        while (i < ButtonCount && ButtonTable[i].key != uint16_t(-code)) ++i;
        if (i == ButtonCount) return 0;
        code = ButtonTable[i].cmd;
    }
    const Button& b = ButtonTable[buttoncmdseek(code)];
    buttonpress(int16_t(8 * b.x1 + 1), int16_t(8 * b.y1 + 1));
    dispatch(code, 1);
    buttonrelease();
    return 0;
}

void runbuttonsreset() {
    for (int16_t i = RunButtonsFirst; i < RunButtonsFirst + 3; ++i) {
        ButtonTable[i].flags = kButtonRun | kButtonUp;
        buttondraw(i);
    }
}

int16_t scrollbuttonsheld() {
    for (int16_t i = ScrollButtonsFirst; i < ScrollButtonsFirst + 4; ++i)
        if (ButtonTable[i].flags == kButtonDown) return 1;
    return 0;
}
