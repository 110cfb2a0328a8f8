#pragma once
// The graphics screen: the 640 x 800 virtual screen of which 350 (EGA) or 480 (VGA) lines
// are visible from the view top; the mode set, the palettes and the view scrolling.
#include <cstdint>

// The video state, shared by the drawing, text and pointer code (gfx.video, gfx/state.h).
struct VideoState {
    uint8_t busy = 0;  // non-zero while an operation works on display memory
    uint16_t segment = 0xA000;
    int16_t mode = 0;  // 0 none, 1 EGA, 2 VGA
    int16_t greatesttop = 0;
    int16_t viewtop = 0;
    int16_t visiblelines = 0;
    // The mouse pointer.
    uint8_t mousepresent = 0;
    uint8_t pointerhidden = 0;
    uint8_t handlerguard = 0;
    int16_t pointerx = 320, pointery = 240;
    uint16_t buttons = 0;
    int16_t wheel = 0;  // notches turned that the main loop has not acted on
    int16_t saveunderlines = 0;
    int32_t saveunderoffset = -1;  // display-memory pixel of the drawn pointer, -1 none
    // The text cursor.
    int16_t textcolumn = 0, textrow = 0, textfine = 0;
    uint16_t linetable[800] = {};  // byte offset of each line: 80 x line
};

constexpr int kPaletteCount = 6;
// Per palette: 16 VGA triples (0..63), then 16 EGA triples (0, 21, 42 or 63).
extern const uint8_t kPalettes[kPaletteCount][96];

// Detects the adapter (requested 0) or takes the requested mode (1 EGA, 2 VGA) and sets it;
// returns the mode, or 0 when there is no EGA or VGA.
int16_t vidinit(int16_t requested);
// Removes the mouse event routine and returns to text mode.
void vidreset();
void setpalette(int16_t number);
void setviewtop(int16_t top);
void scrollview(int16_t delta);
void followpointer();
