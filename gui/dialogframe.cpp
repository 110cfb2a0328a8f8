#include "gui/dialogframe.h"

#include <algorithm>
#include <cstdio>

#include "gfx/draw.h"
#include "gfx/keyboard.h"
#include "gfx/mouse.h"
#include "gfx/state.h"
#include "gfx/text.h"
#include "gui/buttons.h"
#include "gui/state.h"
#include "model/app.h"
#include "model/dialogs.h"
#include "model/pump.h"
#include "pc/display.h"
#include "pc/dos.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

DialogFrameState dialogframe;

void resetgui() {
    dialogframe = DialogFrameState{};
    buttons = ButtonState{};
}

namespace {
// The largest area restorearea puts back: 31 rows (248 lines).
constexpr int kMaxSavedRows = 31;
// A box's text stays within these columns, which leaves room for its frame and the saved
// cells round it.
constexpr int kFirstTextColumn = 2, kLastTextColumn = 77;
constexpr int kTextColumns = kLastTextColumn - kFirstTextColumn + 1;
// The saved area's rows besides the text's lines and the extra rows: the frame's above and below.
constexpr int kFrameRows = 2;

// Cuts the text in msgbuffer to what a box can show and put back: each line to the columns a
// box has, and no more lines than the saved area holds besides the box's other rows. Without
// this a wide line wraps round the screen's edge and the frame with it, past what was saved.
void fittext(int extrarows) {
    const int lines = kMaxSavedRows - kFrameRows - extrarows;
    char* out = msgbuffer;
    int line = 1, column = 0;
    for (const char* in = msgbuffer; *in; ++in) {
        if (*in == '\n') {
            if (line == lines) break;
            ++line;
            column = 0;
        } else if (column++ >= kTextColumns) {
            continue;
        }
        *out++ = *in;
    }
    *out = 0;
}
}  // namespace

PointerOff::PointerOff() : visible_(!gfx.video.pointerhidden) { pointerhide(); }
PointerOff::~PointerOff() {
    if (visible_) pointershow();
}

void dialogtext(const char* text) { std::snprintf(msgbuffer, sizeof msgbuffer, "%s", text); }

bool screenshown() {
    uint8_t mode = pc::bios_getmode();
    return mode == 0x10 || mode == 0x12;
}

bool dialogonconsole() {
    if (screenshown()) return false;
    pc::con_printf("%s\n", msgbuffer);
    return true;
}

DialogLayout dialoglayout(int16_t extra, int16_t below, bool centred, int16_t reach) {
    fittext(extra + below);
    int W = textwidth(msgbuffer) - 1, H = textlines(msgbuffer) + extra;
    int col = gfx.video.pointerx / 8 - W / 2;
    int row = centred ? gfx.video.pointery / 8 - H / 2 - H + 1 : gfx.video.pointery / 8 - H;
    // A short text's buttons reach past its box: they too stay on the screen.
    col = std::min({col, kLastTextColumn - W, 79 - reach - W / 2});
    col = std::max({col, kFirstTextColumn, reach - W / 2});
    row = std::max(std::min(row, 97 - H), 2);
    return {int16_t(col), int16_t(row), int16_t(W), int16_t(H), int16_t(col + W / 2)};
}

uint16_t dialogsave(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (y2 - y1 + 1 > kMaxSavedRows) return 0;
    return savearea(x1, y1, x2, y2);
}

DialogLayout dialogopen(int16_t extra, bool centred, int16_t below, int16_t reach) {
    app.DialogOpen = 1;
    DialogLayout d = dialoglayout(extra, below, centred, reach);
    pointerhide();
    if (dialogframe.dialogsaved) {
        restorearea(dialogframe.dialogsaved);
        dialogframe.dialogsaved = 0;
    }
    int left = std::max(std::min(d.col - 1, d.c - reach), 0);
    int right = std::min(std::max(d.col + d.W + 1, d.c + reach), 79);
    dialogframe.dialogsaved = dialogsave(int16_t(left), int16_t(d.row - 1), int16_t(right),
                                         int16_t(d.row + d.H + 1 + below));
    drawpanel(d.col, d.row, int16_t(d.col + d.W), int16_t(d.row + d.H + below), 7);
    textpos(d.col, d.row);
    drawtext(msgbuffer, 0x20);
    return d;
}

void dialogbutton(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t style, int16_t labelcol, int16_t fine,
                  const char* label) {
    PointerOff off;
    drawpanel(x1, y1, x2, y2, style);
    textpos(labelcol, y1);
    textfine(fine);
    putstr(label, 0x68);
    textfine(0);
}

void dialogready() {
    pointershow();
    while (gfx.video.buttons & 1) {
        pump();
        dialogidle();
    }
}

int dialogpass() {
    pump();
    if (!pc::bios_keyready()) return -1;
    return getkey();
}

void dialogidle() { pc::wait_step(); }

bool leftclick(int x1, int y1, int x2, int y2) {
    int x = gfx.video.pointerx, y = gfx.video.pointery;
    return (gfx.video.buttons & 1) && x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

void dialogclose() {
    pointershow();
    while (gfx.video.buttons) {
        pump();
        dialogidle();
    }
    pointerhide();
    textfine(0);
    dialogframe.statuscol = dialogframe.statusrow = -1;
    restorearea(dialogframe.dialogsaved);
    dialogframe.dialogsaved = 0;
    app.DialogOpen = 0;
}
