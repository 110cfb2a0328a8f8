// The window titles, the info lines in their five layouts, and the active-window bars.
#include <cstdio>
#include <string>

#include "gfx/attributes.h"
#include "gfx/draw.h"
#include "gfx/glyphs.h"
#include "gfx/text.h"
#include "model/app.h"
#include "store/samples.h"
#include "store/state.h"
#include "views/info.h"

namespace {

// The title after "Upper:" or "Lower:": the file's name cut to its field, so that the sample's
// number stays in sight.
void title(int16_t column, int16_t last, int16_t s) {
    int16_t cells = int16_t(last + 1 - column);
    std::string text = "<empty>";
    if (s != kNoSample) {
        std::string number = " (" + std::to_string(s) + ")";
        text = fitcells(store.SampleTable[s].FileName, cells - int(number.size())) + number;
    }
    textpos(column, 22);
    putstrn(cells, text.c_str(), kAttrHeading);
    if (textcol() <= last) putspaces(int16_t(last + 1 - textcol()), kAttrHeading);
}

// One ruler mark: the time of position q at the given rate. The backslash is the font's mark.
std::string rulertime(int64_t q, int32_t rate) {
    // A sample without a rate has no times: the marks alone keep the ruler.
    if (rate <= 0) return "\\";
    int64_t t = q / rate;
    long minutes = long(t / 60), seconds = long(t % 60), hundredths = long(q * 100 / rate % 100);
    char text[64];
    if (minutes != 0)
        std::snprintf(text, sizeof text, "\\%02li:%02li.%02li", minutes, seconds, hundredths);
    else if (seconds != 0)
        std::snprintf(text, sizeof text, "\\%02li.%02li", seconds, hundredths);
    else
        std::snprintf(text, sizeof text, "\\.%02li", hundredths);
    return text;
}

// Seven marks 80 columns apart, each cut to the line.
void ruler(int16_t start, int16_t row, const SampleSlot& slot) {
    for (int i = 0; i < 7; ++i) {
        int16_t column = int16_t(start + 10 * i);
        textpos(column, row);
        std::string mark = rulertime(int64_t(slot.DispStart) + int64_t(80) * i * slot.Zoom, slot.Header.Rate());
        putstrn(int16_t(start + kInfoCells - column), mark.c_str(), kAttrText);
    }
}

// The zoom in at most cells cells: whole when its digits fit, else in thousands or millions,
// rounded to the nearest ("177k", "3.6M"); the shortest form when none fits.
std::string zoomtext(long zoom, int cells) {
    constexpr long kThousand = 1000, kMillion = 1000000;
    const std::string forms[] = {
        std::to_string(zoom),
        std::to_string((zoom + kThousand / 2) / kThousand) + "k",
        std::to_string((zoom + kMillion / 20) / kMillion) + "." +
            std::to_string((zoom + kMillion / 20) % kMillion / (kMillion / 10)) + "M",
    };
    for (const std::string& form : forms)
        if (int(form.size()) <= cells) return form;
    return forms[2];
}

// The layout's text before the zoom.
std::string head(const SampleSlot& slot, int mode) {
    long pos = slot.Pos, size = slot.Size;
    const SampleHeader& h = slot.Header;
    char text[256];
    switch (mode) {
    case 1:
        if (slot.AreaStart == -1)
            std::snprintf(text, sizeof text, " Pos:%-8li Size:%-8li        <no area set>            ", pos, size);
        else
            std::snprintf(text, sizeof text, " Pos:%-8li Size:%-8li  AreaStart:%-8li AreaEnd:%-8li  ", pos, size,
                          long(slot.AreaStart), long(slot.AreaEnd));
        break;
    case 2: {
        long arealen = slot.AreaStart == -1 ? 0 : long(slot.AreaEnd) - slot.AreaStart + 1;
        long looplen = h.LoopSet() ? long(h.LoopEnd()) - h.LoopStart() + 1 : 0;
        std::snprintf(text, sizeof text, " Pos:%-8li Size:%-8li  AreaLen:%-8li  LoopLen:%-8li   ", pos, size, arealen,
                      looplen);
        break;
    }
    case 3:
        if (!h.LoopSet())
            std::snprintf(text, sizeof text, " Pos:%-8li Size:%-8li       <no loop set>             ", pos, size);
        else
            std::snprintf(text, sizeof text, " Pos:%-8li Size:%-8li  LoopStart:%-8li LoopEnd:%-8li  ", pos, size,
                          long(h.LoopStart()), long(h.LoopEnd()));
        break;
    default:
        std::snprintf(text, sizeof text, " Pos:%-8li Size:%-8li  DispStart:%-8li DispEnd:%-8li  ", pos, size,
                      long(slot.DispStart), long(slot.DispEnd));
        break;
    }
    return text;
}

// Runs of spaces as one space.
std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

// The layout with the zoom last, "1:" and the factor. Numbers of nine digits leave the whole
// factor too few cells: the gaps between the fields close up first, and only what still does
// not fit is shown in a unit.
std::string layout(const SampleSlot& slot, int mode) {
    const std::string kZoomLabel = "1:";
    const std::string whole = std::to_string(slot.Zoom);
    std::string text = head(slot, mode);
    if (text.size() + kZoomLabel.size() + whole.size() > size_t(kInfoCells)) text = squeezed(text);
    return text + kZoomLabel + zoomtext(slot.Zoom, kInfoCells - int(text.size() + kZoomLabel.size())) + "  ";
}

// The bars left and right of a window: raised for the active window, flat for the other.
void bars(int16_t top, int16_t bottom, bool active) {
    int16_t style = active ? 9 : -1;
    drawpanel(2, top, 1, bottom, style);
    drawpanel(78, top, 77, bottom, style);
    drawpanel(1, top, 0, bottom, style);
    drawpanel(79, top, 78, bottom, style);
}

}  // namespace

void infoview(int16_t how) {
    if (how & 1) {
        title(11, 34, app.WindowSample[0]);
        title(48, 76, app.WindowSample[1]);
    }
    infoline(4, 20, app.WindowSample[0], app.InfoLineMode[0]);
    infoline(4, 41, app.WindowSample[1], app.InfoLineMode[1]);
    bars(3, 18, app.ActiveWindow == 0);
    bars(24, 39, app.ActiveWindow == 1);
}

void infoline(int16_t column, int16_t row, int16_t s, int16_t mode) {
    const int16_t start = int16_t(column - 1);
    textpos(start, row);
    if (s == kNoSample) {
        putspaces(kInfoCells, kAttrText);
        return;
    }
    SampleSlot& slot = store.SampleTable[s];
    if (mode != 3 && slot.AreaStart == -1) smpnoarea(s);
    if (mode == 4) {
        putspaces(kInfoCells, kAttrText);
        ruler(start, row, slot);
        return;
    }
    putstrn(kInfoCells, layout(slot, mode).c_str(), kAttrText);
    // The layouts differ in length: a shorter one must not leave the end of a longer one.
    if (textcol() < start + kInfoCells) putspaces(int16_t(start + kInfoCells - textcol()), kAttrText);
}
