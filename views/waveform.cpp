// The window drawer: the waveform of a window's sample from DispStart on, Zoom bytes a pixel
// column, read a chunk at a time and cut short by a waiting key.
#include "gfx/attributes.h"
#include "gfx/draw.h"
#include "model/app.h"
#include "model/config.h"
#include "model/pump.h"
#include "pc/keyboard.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"
#include "views/windows.h"

namespace {

constexpr int16_t kWaveColour = 14;

// 0 joined points, one a column; 1 the same with two points a column; 2 amplitude bars.
struct Style {
    int kind;
    int32_t step;  // bytes a point consumes
};

// The emphasis curve shows large zooms with more detail: up to 16 two points a column (Zoom
// made even), above that as bars of the amplitude.
Style drawingstyle(int s) {
    const SampleSlot& slot = store.SampleTable[s];
    if (!switches.emphasis || slot.Zoom <= 3) return {0, slot.Zoom};
    if (slot.Zoom > 16) return {2, slot.Zoom};
    int32_t step = (slot.Zoom + 1) / 2;
    smpshow(s, slot.DispStart, 2 * step);
    return {1, step};
}

bool keywaiting() { return pc::bios_keyready(); }

// Draws the points of one window; stops at DispEnd, at the window's end, at a waiting key,
// or where the sample's data cannot be reached.
void drawwave(int16_t w, int16_t s, Style style) {
    const SampleSlot& slot = store.SampleTable[s];
    const int top = windowtop(w);
    const int end = style.kind == 2 ? kWindowRight + 1 : kWindowRight;
    int32_t p = slot.DispStart;
    int x = kWindowLeft;
    int previous = -1;
    bool advance = true;  // style 1: the first point of the drawing moves on a column
    while (x < kWindowRight && !keywaiting() && p < slot.DispEnd) {
        view.wavedrawing = 1;
        pump();
        view.wavedrawing = 0;
        int32_t remaining;
        const uint8_t* data = chunkaccess(1, s, p, &remaining);
        if (!data) return;
        if (previous < 0) previous = top + data[0] / 2;
        for (int32_t i = 0; i < remaining && p < slot.DispEnd && x < end; i += style.step, p += style.step) {
            int v = data[i];
            if (style.kind == 2) {
                int a = v / 2 - 64;
                a = a < 0 ? -a : a;
                if (a > 63) a = 63;
                vline(int16_t(x), int16_t(top + 64 - a), int16_t(top + 64 + a), kWaveColour);
                ++x;
            } else {
                int n = top + v / 2;
                int m = (previous + n) >> 1;
                vline(int16_t(x), int16_t(previous), int16_t(m), kWaveColour);
                if (style.kind == 0 || advance) ++x;
                advance = !advance;
                vline(int16_t(x), int16_t(m), int16_t(n), kWaveColour);
                previous = n;
            }
        }
    }
}

// A drawing cut short by a key is completed on a later pass, after the key.
void askagain(int16_t w) { requestwindows(int16_t(w == app.ActiveWindow ? kRedrawActive : kRedrawUpper << w)); }

}  // namespace

void windraw(int16_t w) {
    view.windowbusy = 1;
    const bool marksonly = w & kMarksOnly;
    w &= int16_t(~kMarksOnly);
    const int16_t top = windowtop(w);
    if (marksonly) {
        drawcursor(w);
        drawloop(w);
    } else {
        fillbox(kWindowLeft, top, kWindowRight, int16_t(top + kWindowLines - 1), 0);
        hline(kWindowLeft, kWindowRight, int16_t(top + 64), 1);
    }
    const int16_t s = app.WindowSample[w];
    SampleSlot& slot = store.SampleTable[s];
    if (slot.Zoom == 0) {
        view.windowbusy = 0;
        return;
    }
    const int32_t zoom = slot.Zoom;
    const int32_t dispend = slot.DispEnd;
    Style style = drawingstyle(s);
    int64_t end = int64_t(slot.DispStart) + int64_t(kWindowColumns) * slot.Zoom;
    slot.DispEnd = end < slot.Size ? int32_t(end) : slot.Size;
    // The info line, drawn before the windows, shows both: it must show them as drawn.
    if (slot.Zoom != zoom || slot.DispEnd != dispend) requestinfo(kInfoLines);
    if (!marksonly) {
        drawwave(w, s, style);
        if (keywaiting()) askagain(w);
    }
    app.Samplerate = store.SampleTable[app.WindowSample[app.ActiveWindow]].Header.Rate();
    if (!marksonly) {
        if (slot.AreaStart != -1 && slot.HiliteStart == -1) {
            slot.HiliteStart = int16_t((slot.AreaStart - slot.DispStart) / slot.Zoom);
            slot.HiliteEnd = int16_t((slot.AreaEnd - slot.DispStart) / slot.Zoom);
        }
        drawarea(w);
    }
    drawcursor(w);
    drawloop(w);
    view.windowbusy = 0;
    playrange();
}
