// The status box of long operations: drawn or updated in place, and removed. Updates that
// change only the figures of the text shown are drawn at most kRedrawsPerSecond times a second
// of the program's clock, however often a long operation reports; any other text at once.
// Every report is a slice of the job done, so it runs the pump: the host's events come in (a
// key the job reads next, the window's own), the picture is presented and the sound fed.
#include <cstdint>
#include <cstring>

#include "gfx/draw.h"
#include "gfx/text.h"
#include "gui/dialogframe.h"
#include "gui/screendialogs.h"
#include "model/app.h"
#include "model/pump.h"
#include "pc/clock.h"

namespace {

constexpr uint64_t kRedrawsPerSecond = 30;
constexpr uint64_t kRedrawGapUs = 1000000 / kRedrawsPerSecond;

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

void drawbox() {
    app.DialogOpen = 1;
    DialogLayout d = dialoglayout(0, 0, true, 0);
    // At the same cell the saved area still holds the screen under the box: only the text
    // changes.
    bool inplace = dialogframe.dialogsaved && d.col == dialogframe.statuscol && d.row == dialogframe.statusrow;
    uint64_t now = pc::now_us();
    if (inplace && now - dialogframe.statusat_us < kRedrawGapUs && samebutfigures(dialogframe.statustext, msgbuffer)) {
        app.DialogOpen = 0;
        return;
    }
    PointerOff off;
    if (!inplace) {
        restorearea(dialogframe.dialogsaved);
        dialogframe.dialogsaved = dialogsave(int16_t(d.col - 1), int16_t(d.row - 1), int16_t(d.col + d.W + 1),
                                             int16_t(d.row + d.H + 1));
        drawpanel(d.col, d.row, int16_t(d.col + d.W), int16_t(d.row + d.H), 7);
        dialogframe.statuscol = d.col;
        dialogframe.statusrow = d.row;
    }
    textpos(d.col, d.row);
    drawtext(msgbuffer, 0x20);
    std::memcpy(dialogframe.statustext, msgbuffer, sizeof dialogframe.statustext);
    dialogframe.statusat_us = now;
    app.DialogOpen = 0;
}

}  // namespace

void progressbox(const char* text) {
    dialogtext(text);
    if (screenshown()) drawbox();
    workpump();
}

void progressclose() {
    PointerOff off;
    restorearea(dialogframe.dialogsaved);
    dialogframe.dialogsaved = 0;
    dialogframe.statuscol = dialogframe.statusrow = -1;
}
