#include "edit/areadrag.h"

#include <algorithm>
#include <cstdlib>

#include "edit/area.h"
#include "edit/history.h"
#include "edit/state.h"
#include "edit/viewscroll.h"
#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "model/app.h"
#include "model/engine.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/state.h"
#include "views/windowowner.h"
#include "views/windows.h"

namespace {

constexpr int kGrabColumns = 3;
constexpr const char* kLoopDragName = "Loop point";
constexpr int kNarrowColumns = 5;
constexpr int16_t kScrolledLeftX = 221, kScrolledRightX = 419;

int32_t limitcolumn(int32_t c) { return std::clamp(c, int32_t(0), int32_t(kWindowColumns - 1)); }

// The position under column x, no further than Size: 64 bits, as Zoom x 592 passes 31 bits
// near the largest Size.
int32_t positionat(const SampleSlot& s, int32_t x) {
    return int32_t(std::min<int64_t>(s.DispStart + int64_t(s.Zoom) * x, s.Size));
}

// Keeps exactly the columns a..b of the window inverted, XORing only what changed since the
// band the slot's HiliteStart..HiliteEnd records.
void hilite(int16_t window, SampleSlot& s) {
    int32_t a = limitcolumn((s.AreaStart - s.DispStart) / s.Zoom);
    int32_t b = limitcolumn((s.AreaEnd - s.DispStart) / s.Zoom);
    if (a > b) std::swap(a, b);
    int16_t top = windowtop(window), bottom = int16_t(top + kWindowLines - 1);
    auto invert = [&](int32_t from, int32_t to) {
        if (from <= to) xorbox(int16_t(kWindowLeft + from), top, int16_t(kWindowLeft + to), bottom, 1);
    };
    // The pointer is drawn into the screen: XOR must not reach its image.
    pointerhide();
    if (s.HiliteStart == -1) {
        invert(a, b);
    } else {
        invert(std::min<int32_t>(s.HiliteStart, a), std::max<int32_t>(s.HiliteStart, a) - 1);
        invert(std::min<int32_t>(s.HiliteEnd, b) + 1, std::max<int32_t>(s.HiliteEnd, b));
    }
    smphilite(app.WindowSample[window], int16_t(a), int16_t(b));
}

// A press or the held right button: Pos under the pointer; a loop point near it is taken up.
void setcursor(int16_t window, SampleSlot& s, int32_t x) {
    drawcursor(window);
    requestinfo(kInfoTitles);
    int32_t p = std::clamp(positionat(s, x), s.DispStart, std::max(s.DispStart, s.DispEnd));
    s.Pos = p;
    int32_t near = 4 * int32_t(s.Zoom);
    if (std::abs(p - s.Header.LoopStart()) < near)
        editstate.loopdrag = kDragLoopStart;
    else if (std::abs(p - s.Header.LoopEnd()) < near)
        editstate.loopdrag = kDragLoopEnd;
    drawcursor(window);
}

// Which end a left press takes: true when it grabs an end of the present area (which is
// then made AreaEnd), false when a new area begins.
bool grabend(SampleSlot& s, int32_t x) {
    if (s.AreaStart == -1) return false;
    if (std::abs(s.AreaEnd / s.Zoom - s.AreaStart / s.Zoom) <= kNarrowColumns) return false;
    auto column = [&](int32_t p) { return (p - s.DispStart) / s.Zoom; };
    if (std::abs(x - column(s.AreaEnd)) <= kGrabColumns) return true;
    if (std::abs(x - column(s.AreaStart)) <= kGrabColumns) {
        std::swap(s.AreaStart, s.AreaEnd);
        return true;
    }
    return false;
}

}  // namespace

void areadrag(int16_t window, int16_t xin, int16_t y, uint16_t buttons) {
    const bool left = buttons & 1, right = buttons & 2, changed = buttons & kButtonsChanged;
    int side = 0;  // -1 left of the waveform, +1 right of it
    int32_t x = xin;
    if (x < 0) x = 0, side = -1;
    if (x >= kWindowColumns) x = kWindowColumns, side = 1;

    if ((left || right) && app.DragWindow == 0 && window != app.ActiveWindow) {
        activatewindow(window);
        requestinfo(kInfoLines);
    }
    if (app.WindowSample[window] == kNoSample) return;
    SampleSlot& s = store.SampleTable[app.WindowSample[window]];
    if (s.Zoom == 0) return;

    // A hold of the right button is one change: it may drag a loop point.
    if (right && changed) changebegin(app.WindowSample[window], 0, 0, kLoopDragName);
    if (right) setcursor(window, s, x);
    if (!right) {
        if (editstate.loopdrag != kNoLoopDrag && engine.sndactive && engine.rangemode == kRangeLoop) playrestart();
        if (changed) changeend();
        editstate.loopdrag = kNoLoopDrag;
    }
    if (editstate.loopdrag != kNoLoopDrag) {
        drawloop(window);
        if (editstate.loopdrag == kDragLoopStart)
            s.Header.setLoopStart(s.Pos);
        else
            s.Header.setLoopEnd(s.Pos);
        smpmodified(app.WindowSample[window]);
        drawloop(window);
    }

    if (changed && left && app.DragWindow == 0) {
        if (side != 0 || s.Size == 0) return;
        bool grabbed = grabend(s, x);
        drawarea(window);
        if (!grabbed) s.AreaStart = positionat(s, x);
        smphilite(app.WindowSample[window], -1, -1);
        app.DragWindow = int16_t(window + 1);
    }
    if (changed && !left && app.DragWindow != 0) {
        app.DragWindow = 0;
        if (s.AreaStart > s.AreaEnd) std::swap(s.AreaStart, s.AreaEnd);
        mirrorarea();
        requestinfo(kInfoLines);
        if (engine.sndactive && engine.rangemode == kRangeArea) playrestart();
        return;
    }
    if (left && app.DragWindow != 0 && s.AreaStart != -1) {
        int16_t row = int16_t(y + windowtop(window));
        if (side < 0 && s.DispStart > 0) {
            scrollthird(-1);
            mouseput(kScrolledLeftX, row);
        } else if (side > 0 && s.DispEnd < s.Size) {
            scrollthird(1);
            mouseput(kScrolledRightX, row);
        }
        // The drag began on a sample with bytes; the area ends at its last one.
        s.AreaEnd = std::min(positionat(s, x), s.Size - 1);
        s.AreaStart = std::min(s.AreaStart, s.Size - 1);
        hilite(window, s);
    }
}
