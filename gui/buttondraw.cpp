// Drawing the buttons: panel, label, the toggles' indicator and the shortcut info.
#include <cstring>

#include "gfx/draw.h"
#include "gfx/keys.h"
#include "gfx/text.h"
#include "gui/buttons.h"
#include "model/app.h"

namespace {

// The small box in a toggle's last cell: sunk in, red when on.
void indicator(const Button& b) {
    int16_t X = int16_t(8 * b.x2 + 1), Y = int16_t(8 * b.y2 + ((b.flags & kButtonState) == kButtonDown ? 1 : 0));
    hline(X, int16_t(X + 5), Y, 5);
    hline(X, int16_t(X + 6), int16_t(Y + 6), 7);
    vline(X, int16_t(Y + 1), int16_t(Y + 5), 5);
    vline(int16_t(X + 6), Y, int16_t(Y + 5), 7);
    fillbox(int16_t(X + 1), int16_t(Y + 1), int16_t(X + 5), int16_t(Y + 5), (b.flags & kButtonOn) ? 13 : 11);
}

void drawone(const Button& b) {
    bool down = (b.flags & kButtonState) == kButtonDown;
    bool faced = b.flags & (kButtonRadio | kButtonToggle);
    int16_t style = int16_t((down ? 2 : 1) + (faced ? 12 : 0));
    int16_t fill = drawpanel(b.x1, b.y1, b.x2, b.y2, style);
    textpos(b.x1, b.y1);
    textfine(down ? 1 : 0);
    drawtext(b.label, faced ? 0xB8 : 0x68);
    textfine(0);
    if (b.flags & kButtonToggle) indicator(b);
    if (!app.KeyInfo || !b.key) return;
    const char* t = keylabel(b.key);
    int x = 8 * b.x2 + 8 - 4 * int(std::strlen(t)) - ((b.flags & kButtonToggle) ? 8 : 0);
    drawsmall(uint8_t(fill * 16), int16_t(x), int16_t(8 * b.y1), "%s", t);
}

}  // namespace

void buttondraw(int16_t i) {
    if (i != -1) {
        if (i >= 0 && i < buttons.ButtonCount) drawone(buttons.ButtonTable[i]);
        return;
    }
    for (int16_t j = 0; j < buttons.ButtonCount; ++j) drawone(buttons.ButtonTable[j]);
}

const char* keylabel(uint16_t k) {
    static char label[8];
    std::memset(label, 0, sizeof label);
    auto set = [](const char* text) {
        std::strncpy(label, text, sizeof label - 1);
        return label;
    };
    if ((k >= 'a' && k <= 'z') || (k >= '0' && k <= '9')) {
        label[0] = char(k >= 'a' ? k - 'a' + 'A' : k);
    } else if (k >= 'A' && k <= 'Z') {
        label[0] = 's', label[1] = char(k);
    } else if (k >= kKeyF1 && k <= kKeyF9) {
        label[0] = 'F', label[1] = char('1' + k - kKeyF1);
    } else if (k >= kKeyShiftF1 && k <= kKeyShiftF9) {
        label[0] = 's', label[1] = 'F', label[2] = char('1' + k - kKeyShiftF1);
    } else if (k == 0) {
    } else if (k == kKeyCtrlEnter) {
        return set("cENT");
    } else if (k == kKeyEnter) {
        return set("ENT");
    } else if (k == kKeyEsc) {
        return set("ESC");
    } else if (k == kKeySpace) {
        return set("SPC");
    } else if (k >= 33 && k <= 63) {
        label[0] = char(k);
    } else if (k == kKeyF10) {
        return set("F10");
    } else if (k == kKeyShiftF10) {
        return set("SF10");
    } else {
        return set("+XXX+");
    }
    return label;
}
