#pragma once
// What the dialogs share: the layout near the pointer, the area saved under the box, the
// frame, and the waiting that keeps the pump running. The text is in msgbuffer.
#include <cstdint>

#include "gfx/text.h"
#include "gfx/video.h"

// Puts a dialog's text into msgbuffer.
void dialogtext(const char* text);
// Without a graphics screen (before it is set up, after it ends) a dialog prints its text on
// the console and takes the safe answer (no, empty, cancel). True when that was done.
bool dialogonconsole();
// A graphics mode is set.
bool screenshown();

struct DialogLayout {
    int16_t col, row;  // the text's first cell
    int16_t W, H;      // the text covers columns col..col + W; the frame rows row..row + H
    int16_t c;         // the text's middle column
};

// The box's place for the text in msgbuffer with H = lines + extra: centred on the pointer's
// row, or (the message box) with its last row on it; kept within columns 2..77, rows 2..97,
// and with reach cells on each side of the middle column for the buttons. The text is first
// cut to what such a box shows and its saved area restores, with the frame reaching below
// rows past row + H: lines to 76 characters, and no more lines than fit.
DialogLayout dialoglayout(int16_t extra, int16_t below, bool centred, int16_t reach);

// Opens a modal dialog: removes the status box, saves the area under the box and draws the
// frame (below: rows the frame reaches past row + H) and the text. The pointer stays hidden.
// reach: the cells left and right of the middle column c that the dialog's buttons cover
// with their bevels, which a short text's box does not.
DialogLayout dialogopen(int16_t extra, bool centred, int16_t below, int16_t reach);
// Shows the pointer and waits until the left button is up, so that the click that opened
// the dialog does not act on it.
void dialogready();
// One pass of a waiting loop: the pump, then the next key code, or -1.
int dialogpass();
// The pause at the end of a pass that found nothing to end the dialog.
void dialogidle();
// Left button down with the pointer in x1..x2, y1..y2.
bool leftclick(int x1, int y1, int x2, int y2);
// Waits until no mouse button is held, then restores the screen and clears the state.
void dialogclose();

// A dialog button: a panel of style 1 (up) or 2 (down), its label at (labelcol, y1) lowered
// by fine pixel lines.
void dialogbutton(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t style, int16_t labelcol, int16_t fine,
                  const char* label);

// The saved area of the dialog or status box (0 none), the status box's cell (-1 none), and
// the text last drawn in the status box, and when.
struct DialogFrameState {
    uint16_t dialogsaved = 0;
    int16_t statuscol = -1, statusrow = -1;
    char statustext[kMessageBufferSize] = {};
    uint64_t statusat_us = 0;
};
extern DialogFrameState dialogframe;
// Saves the cells for a dialog; 0 when the block cannot be had or is too big to restore.
uint16_t dialogsave(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Hides the pointer while drawing and brings it back as it was.
class PointerOff {
public:
    PointerOff();
    ~PointerOff();
    PointerOff(const PointerOff&) = delete;
    PointerOff& operator=(const PointerOff&) = delete;

private:
    bool visible_;
};
