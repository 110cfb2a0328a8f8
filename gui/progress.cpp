// The status box of long operations: drawn or updated in place, and removed.
#include "gfx/draw.h"
#include "gfx/text.h"
#include "gui/dialogframe.h"
#include "gui/screendialogs.h"
#include "model/app.h"

void progressbox(const char* text) {
    dialogtext(text);
    if (!screenshown()) return;
    app.DialogOpen = 1;
    DialogLayout d = dialoglayout(0, 0, true, 0);
    PointerOff off;
    // At the same cell the saved area still holds the screen under the box: only the text
    // changes.
    if (!dialogframe.dialogsaved || d.col != dialogframe.statuscol || d.row != dialogframe.statusrow) {
        restorearea(dialogframe.dialogsaved);
        dialogframe.dialogsaved = dialogsave(int16_t(d.col - 1), int16_t(d.row - 1), int16_t(d.col + d.W + 1),
                                 int16_t(d.row + d.H + 1));
        drawpanel(d.col, d.row, int16_t(d.col + d.W), int16_t(d.row + d.H), 7);
        dialogframe.statuscol = d.col;
        dialogframe.statusrow = d.row;
    }
    textpos(d.col, d.row);
    drawtext(msgbuffer, 0x20);
    app.DialogOpen = 0;
}

void progressclose() {
    PointerOff off;
    restorearea(dialogframe.dialogsaved);
    dialogframe.dialogsaved = 0;
    dialogframe.statuscol = dialogframe.statusrow = -1;
}
