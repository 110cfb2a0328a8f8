// The status box of long operations: drawn or updated in place, and removed.
#include "gfx/draw.h"
#include "gfx/text.h"
#include "gui/dialogframe.h"
#include "gui/dialogs.h"

void showprogress(const char* format, ...) {
    va_list args;
    va_start(args, format);
    dialogformat(format, args);
    va_end(args);
    if (!screenshown()) return;
    DialogOpen = 1;
    DialogLayout d = dialoglayout(0, 0, true, 0);
    PointerOff off;
    // At the same cell the saved area still holds the screen under the box: only the text
    // changes.
    if (!dialogsaved || d.col != statuscol || d.row != statusrow) {
        restorearea(dialogsaved);
        dialogsaved = dialogsave(int16_t(d.col - 1), int16_t(d.row - 1), int16_t(d.col + d.W + 1),
                                 int16_t(d.row + d.H + 1));
        drawpanel(d.col, d.row, int16_t(d.col + d.W), int16_t(d.row + d.H), 7);
        statuscol = d.col;
        statusrow = d.row;
    }
    textpos(d.col, d.row);
    drawtext(msgbuffer, 0x20);
    DialogOpen = 0;
}

void closeprogress() {
    PointerOff off;
    restorearea(dialogsaved);
    dialogsaved = 0;
    statuscol = statusrow = -1;
}
