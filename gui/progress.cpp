// The status box of long operations: drawn or updated in place, and removed. Updates that
// change only the figures of the text shown are drawn at most kRedrawsPerSecond times a second
// of the program's clock, however often a long operation reports; any other text at once.
#include <cstdint>
#include <cstring>

#include "gfx/draw.h"
#include "gfx/text.h"
#include "gui/dialogframe.h"
#include "gui/dialogs.h"
#include "pc/clock.h"

namespace {

constexpr uint64_t kRedrawsPerSecond = 30;
constexpr uint64_t kRedrawGapUs = 1000000 / kRedrawsPerSecond;

// The text last drawn in the status box, and when.
struct StatusShown {
    char text[sizeof msgbuffer] = {};
    uint64_t at_us = 0;
};
StatusShown shown;

bool isdigit(char c) { return c >= '0' && c <= '9'; }

// The two texts are the same but for their numbers (runs of digits, of any length).
bool samebutfigures(const char* a, const char* b) {
    while (*a && *b) {
        if (isdigit(*a) && isdigit(*b)) {
            while (isdigit(*a)) ++a;
            while (isdigit(*b)) ++b;
        } else if (*a++ != *b++) {
            return false;
        }
    }
    return *a == *b;
}

}  // namespace

void showprogress(const char* format, ...) {
    va_list args;
    va_start(args, format);
    dialogformat(format, args);
    va_end(args);
    if (!screenshown()) return;
    DialogOpen = 1;
    DialogLayout d = dialoglayout(0, 0, true, 0);
    // At the same cell the saved area still holds the screen under the box: only the text
    // changes.
    bool inplace = dialogsaved && d.col == statuscol && d.row == statusrow;
    uint64_t now = pc::now_us();
    if (inplace && now - shown.at_us < kRedrawGapUs && samebutfigures(shown.text, msgbuffer)) {
        DialogOpen = 0;
        return;
    }
    PointerOff off;
    if (!inplace) {
        restorearea(dialogsaved);
        dialogsaved = dialogsave(int16_t(d.col - 1), int16_t(d.row - 1), int16_t(d.col + d.W + 1),
                                 int16_t(d.row + d.H + 1));
        drawpanel(d.col, d.row, int16_t(d.col + d.W), int16_t(d.row + d.H), 7);
        statuscol = d.col;
        statusrow = d.row;
    }
    textpos(d.col, d.row);
    drawtext(msgbuffer, 0x20);
    std::memcpy(shown.text, msgbuffer, sizeof shown.text);
    shown.at_us = now;
    DialogOpen = 0;
}

void closeprogress() {
    PointerOff off;
    restorearea(dialogsaved);
    dialogsaved = 0;
    statuscol = statusrow = -1;
}
