// The memory box (the samples held, by slot) and the disk box (the current directory), each
// sixteen rows with a scroll bar.
#include <cstdio>
#include <string>

#include "files/diskbox.h"
#include "gfx/attributes.h"
#include "gfx/draw.h"
#include "gfx/glyphs.h"
#include "gfx/text.h"
#include "gui/buttons.h"
#include "model/app.h"
#include "store/samples.h"
#include "store/state.h"
#include "views/info.h"
#include "views/screen.h"

namespace {

constexpr int16_t kEntryCells = 12;
constexpr char kModifiedMark = '*';

struct Box {
    int16_t& selection;
    int16_t& top;
    int16_t count;
};

Box boxstate(int16_t box) {
    if (box == 0) return {app.MemorySelection, app.MemoryTop, view.MemoryCount};
    return {app.DiskSelection, app.DiskTop, disk.DiskCount};
}

// Rows past the entries stay blank.
const std::string& entrytext(int16_t box, int i, int16_t count) {
    static const std::string empty;
    if (i >= count) return empty;
    return box == 0 ? store.SampleTable[i].Name : disk.DiskEntries[i];
}

uint8_t entryattribute(int16_t box, int i, const Box& b) {
    bool marked = box == 0 && (store.SampleTable[i].Marked & 0x80);
    if (i == b.selection && app.ListFocus == box) return marked ? kAttrMarkedSelected : kAttrSelected;
    return marked ? kAttrMarked : kAttrText;
}

int16_t countmemory() {
    int16_t n = 0;
    while (n < kSlots && store.SampleTable[n].Zoom != 0) ++n;
    return n;
}

}  // namespace

void listbox(int16_t box, int16_t column, int16_t row, int16_t barcolumn) {
    Box b = boxstate(box);
    if (b.selection >= b.count) {
        b.selection = 0;
        dropfocus();
    }
    if (b.selection < 0) b.selection = 0;
    if (b.top > b.count - kBoxRows) b.top = int16_t(b.count - kBoxRows);
    if (b.top < 0) b.top = 0;
    for (int i = b.top; i < b.top + kBoxRows; ++i) {
        int16_t r = int16_t(row + i - b.top);
        const std::string& text = entrytext(box, i, b.count);
        uint8_t attribute = text.empty() ? kAttrText : entryattribute(box, i, b);
        // A modified sample's last cell carries the mark, so a long name gives way to it.
        bool marked = box == 0 && i < b.count && store.SampleTable[i].Modified;
        std::string cells = fitcells(text, marked ? kEntryCells - 1 : kEntryCells);
        if (marked) cells += std::string(size_t(kEntryCells - 1 - textcells(cells)), ' ') + kModifiedMark;
        textpos(column, r);
        putstrn(kEntryCells, cells.c_str(), attribute);
        putspaces(int16_t(kEntryCells - textcells(cells)), attribute);
        int16_t x = int16_t(8 * column + 96);
        fillbox(x, int16_t(8 * r), int16_t(x + 3), int16_t(8 * r + 8), int16_t(attribute >> 4));
    }
    drawpanel(barcolumn, 81, barcolumn, 96, 9);
    int32_t a = 0, e = 106;
    if (b.count > kBoxRows) {
        a = 106 * b.top / b.count;
        e = a + 1696 / b.count;
    }
    fillbox(int16_t(8 * barcolumn - 1), int16_t(8 * row + a + 11), int16_t(8 * (barcolumn + 1)),
            int16_t(8 * row + e + 11), 14);
}

void listview(int16_t which) {
    if (which & 1) {
        view.MemoryCount = countmemory();
        listbox(0, 45, 81, 58);
        buttondraw(buttons.ListArrowsFirst);
        buttondraw(int16_t(buttons.ListArrowsFirst + 1));
    }
    if (which & 2) {
        listbox(1, 62, 81, 75);
        buttondraw(int16_t(buttons.ListArrowsFirst + 2));
        buttondraw(int16_t(buttons.ListArrowsFirst + 3));
        textpos(62, 79);
        putstr("*.*", kAttrText);
    }
    drawsmlist();
}
