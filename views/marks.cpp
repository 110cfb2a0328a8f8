// The marks over a sample window, all drawn by XOR: the area band (colour 1), the position
// cursor (3) and the loop brackets (7).
#include <cstdlib>

#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/state.h"
#include "gfx/video.h"
#include "model/app.h"
#include "store/samples.h"
#include "store/state.h"
#include "views/windows.h"

namespace {

// A mark drawn under the pointer would be spoilt by it, so the pointer goes first.
void clearpointer(int x) {
    if (gfx.video.pointery < 322 && std::abs(gfx.video.pointerx - x) <= 32) pointerhide();
}

}  // namespace

void drawarea(int16_t w) {
    const SampleSlot& slot = store.SampleTable[app.WindowSample[w]];
    if (slot.AreaStart == -1 || slot.Size == 0 || slot.Zoom == 0) return;
    int32_t a = (slot.AreaStart - slot.DispStart) / slot.Zoom;
    int32_t b = (slot.AreaEnd - slot.DispStart) / slot.Zoom;
    if ((a < 0 && b < 0) || (a >= kWindowColumns && b >= kWindowColumns)) return;
    auto limit = [](int32_t v) { return v < 0 ? 0 : v > kWindowColumns - 1 ? kWindowColumns - 1 : v; };
    int16_t top = windowtop(w);
    xorbox(int16_t(kWindowLeft + limit(a)), top, int16_t(kWindowLeft + limit(b)), int16_t(top + kWindowLines - 1), 1);
}

void drawcursor(int16_t w) {
    if (app.WindowSample[w] == kNoSample) return;
    SampleSlot& slot = store.SampleTable[app.WindowSample[w]];
    if (slot.Zoom == 0) return;
    if (slot.Pos > slot.Size) smpsetcursor(app.WindowSample[w], slot.Size);
    int c = markcolumn(w, slot.Pos);
    if (c < 0) return;
    int16_t x = int16_t(kWindowLeft + c), top = windowtop(w);
    clearpointer(x);
    xorbox(x, top, x, int16_t(top + kWindowLines - 1), 3);
}

void drawloop(int16_t w) {
    if (app.WindowSample[w] == kNoSample) return;
    const SampleSlot& slot = store.SampleTable[app.WindowSample[w]];
    if (!slot.Header.LoopSet() || slot.Zoom == 0) return;
    struct End {
        int32_t position;
        int d;
    };
    // The bracket opens to the right at the loop start and to the left at the loop end.
    for (End end : {End{slot.Header.LoopStart(), 5}, End{slot.Header.LoopEnd(), -5}}) {
        int c = markcolumn(w, end.position);
        if (c < 0) continue;
        int x = kWindowLeft + c, top = windowtop(w);
        clearpointer(x);
        auto row = [x](int y, int d) { xorbox(int16_t(x), int16_t(y), int16_t(x + d), int16_t(y), 7); };
        xorbox(int16_t(x), int16_t(top + 2), int16_t(x), int16_t(top + 125), 7);
        row(top, end.d);
        row(top + 127, end.d);
        row(top + 1, end.d / 2);
        row(top + 126, end.d / 2);
    }
}
