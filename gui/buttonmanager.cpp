// Pressing, releasing and invoking buttons.
#include "gui/buttons.h"
#include "model/fatal.h"
#include "pc/dos.h"

ButtonState buttons;

namespace {
void setstate(int16_t i, uint8_t state) {
    buttons.ButtonTable[i].flags = uint8_t((buttons.ButtonTable[i].flags & ~kButtonState) | state);
}
}  // namespace

int16_t buttonhit(int16_t x, int16_t y) {
    for (int16_t i = 0; i < buttons.ButtonCount; ++i) {
        const Button& b = buttons.ButtonTable[i];
        if (x >= 8 * b.x1 - 2 && x <= 8 * b.x2 + 10 && y >= 8 * b.y1 - 2 && y <= 8 * b.y2 + 10) return i;
    }
    return -1;
}

int16_t buttonpress(int16_t x, int16_t y) {
    // A second press before the release (the other mouse button) gives up the first button:
    // it comes up without running.
    if (buttons.PressedButton != -1) {
        setstate(buttons.PressedButton, kButtonUp);
        buttondraw(buttons.PressedButton);
    }
    int16_t i = buttons.PressedButton = buttonhit(x, y);
    if (i == -1) return -1;
    uint8_t kind = buttons.ButtonTable[i].flags;
    if (kind & kButtonRadio) {
        int16_t first = i;
        while (first > 0 && (buttons.ButtonTable[first - 1].flags & kButtonRadio)) --first;
        for (int16_t j = first; j < buttons.ButtonCount && (buttons.ButtonTable[j].flags & kButtonRadio); ++j) {
            if (j == i) continue;
            uint8_t before = buttons.ButtonTable[j].flags;
            setstate(j, kButtonUp);
            if (buttons.ButtonTable[j].flags != before) buttondraw(j);
        }
    }
    if (kind & kButtonRun) runbuttonsreset();
    setstate(i, kButtonDown);
    buttondraw(i);
    if (!(kind & (kButtonRadio | kButtonRun))) return -1;
    buttons.PressedButton = -1;
    return buttons.ButtonTable[i].cmd;
}

int16_t buttonrelease() {
    int16_t i = buttons.PressedButton;
    if (i == -1) return -1;
    if (buttons.ButtonTable[i].flags & kButtonToggle) buttons.ButtonTable[i].flags ^= kButtonOn;
    setstate(i, kButtonUp);
    buttondraw(i);
    buttons.PressedButton = -1;
    return buttons.ButtonTable[i].cmd;
}

int16_t buttoncmdseek(int16_t cmd) {
    for (int16_t i = 0; i < buttons.ButtonCount; ++i)
        if (buttons.ButtonTable[i].cmd == cmd) return i;
    pc::con_printf("FATAL! buttoncmdseeknotfounderror (%i)!", cmd);
    throw Fatal{};
}

std::string buttonname(int16_t cmd) {
    for (int16_t i = 0; i < buttons.ButtonCount; ++i) {
        if (buttons.ButtonTable[i].cmd != cmd) continue;
        std::string name;
        for (const char* c = buttons.ButtonTable[i].label; *c; ++c)
            if (*c != '\n') name += *c;
        size_t first = name.find_first_not_of(' ');
        return first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(' ') - first + 1);
    }
    return "";
}

void runbuttonsreset() {
    for (int16_t i = buttons.RunButtonsFirst; i < buttons.RunButtonsFirst + 3; ++i) {
        buttons.ButtonTable[i].flags = kButtonRun | kButtonUp;
        buttondraw(i);
    }
}

int16_t scrollbuttonsheld() {
    for (int16_t i = buttons.ScrollButtonsFirst; i < buttons.ScrollButtonsFirst + 4; ++i)
        if (buttons.ButtonTable[i].flags == kButtonDown) return 1;
    return 0;
}
