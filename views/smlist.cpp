// The SM list: six rows of the loaded order string around the entry now audible.
#include "model/smlist.h"
#include "gfx/attributes.h"
#include "gfx/glyphs.h"
#include "gfx/mouse.h"
#include "gfx/text.h"
#include "model/app.h"
#include "model/engine.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/state.h"
#include "views/screen.h"

namespace {

constexpr int16_t kColumn = 45, kLastColumn = 52, kFirstRow = 68, kRows = 6;
constexpr int kNameCells = kLastColumn + 1 - kColumn;

void entrytext(int i, uint8_t attribute) {
    int16_t slot = sm.SmEntry[i];
    if (slot == kSmRestart) {
        putstr("<LOOP>", attribute);
    } else if (slot == kSmPause) {
        putstr("<SPACE>", attribute);
    } else if (slot >= 0 && slot <= kNoSample) {
        putstr(fitcells(store.SampleTable[slot].Name, kNameCells).c_str(), attribute);
    }
}

}  // namespace

void drawsmlist() {
    pointerhide();
    int first = engine.smpos - 2 < 0 ? 0 : engine.smpos - 2;
    for (int16_t row = kFirstRow; row < kFirstRow + kRows; ++row) {
        int i = first + row - kFirstRow;
        uint8_t attribute = i == engine.smpos ? kAttrSelected : kAttrText;
        textpos(kColumn, row);
        if (i < sm.SmCount && i < kSmEntries) entrytext(i, attribute);
        if (textcol() <= kLastColumn) putspaces(int16_t(kLastColumn + 1 - textcol()), attribute);
    }
}
