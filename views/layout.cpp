// The main screen's fixed layout, the whole-screen redraw and the attribute chart.
#include "gfx/attributes.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "gui/buttons.h"
#include "model/app.h"
#include "views/info.h"
#include "views/screen.h"

namespace {

struct Heading {
    int16_t column, row, fine;
    const char* text;
};

// Headings sit a few pixel lines low in their cells, between the buttons around them.
constexpr Heading kHeadings[] = {
    {45, 66, 4, "SM-list:"},    {45, 97, 6, "   Memory    "}, {62, 97, 6, "    Disk     "}, {20, 62, 4, "Misc.Modify"},
    {20, 67, 4, "  Filters  "}, {20, 74, 4, "  Volume   "},   {20, 83, 4, "  Chords   "},   {32, 62, 4, " Position  "},
    {32, 67, 4, "Resampling "}, {32, 74, 4, "  Special  "},
};

void heading(const Heading& h) {
    textpos(h.column, h.row);
    textfine(h.fine);
    putstr(h.text, kAttrHeading);
    textfine(0);
}

}  // namespace

void drawlayout() {
    drawpanel(1, 1, 78, 98, 11);
    textpos(1, 1);
    putstr("Korvante V3.0", kAttrHeading);
    drawpanel(3, 3, 76, 18, 8);
    drawpanel(3, 20, 76, 20, 8);
    drawpanel(3, 24, 76, 39, 8);
    drawpanel(3, 41, 76, 41, 8);
    drawpanel(52, 44, 76, 52, 8);
    drawpanel(45, 58, 76, 58, 8);
    drawpanel(44, 60, 78, 64, 9);
    drawpanel(44, 66, 78, 74, 9);
    heading(kHeadings[0]);
    drawpanel(45, 68, 52, 73, 8);
    drawpanel(44, 76, 78, 98, 9);
    drawpanel(45, 81, 58, 96, 8);
    drawpanel(62, 81, 75, 96, 8);
    heading(kHeadings[1]);
    heading(kHeadings[2]);
    drawpanel(62, 79, 77, 79, 8);
    for (int i = 3; i < int(sizeof kHeadings / sizeof kHeadings[0]); ++i) heading(kHeadings[i]);
}

void redrawall() {
    drawlayout();
    infoview(255);
    listview(255);
    panelview(255);
    buttondraw(-1);
    requestwindows(kRedrawAll);
}

void attrchart() {
    drawpanel(3, 81, 18, 96, 8);
    for (int a = 0; a < 256; ++a) {
        textpos(int16_t(3 + a % 16), int16_t(81 + a / 16));
        putch('x', uint8_t(a));
    }
}
