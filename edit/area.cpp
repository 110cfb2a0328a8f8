#include "edit/area.h"

#include <algorithm>
#include <cstdlib>

#include "model/app.h"
#include "model/commands.h"
#include "model/config.h"
#include "model/dialogs.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"
#include "views/windows.h"

namespace {

constexpr int kFixBytes = 256;

void order(SampleSlot& s) {
    if (s.AreaStart > s.AreaEnd) std::swap(s.AreaStart, s.AreaEnd);
}

// The 256 bytes from base, as centred values; bytes the store cannot give count as silence.
void readwindow(int sample, int32_t base, int v[kFixBytes]) {
    for (int k = 0; k < kFixBytes;) {
        int32_t remaining;
        const uint8_t* p = chunkaccess(1, sample, base + k, &remaining);
        int run = int(std::min<int32_t>(remaining, kFixBytes - k));
        for (int i = 0; i < run; ++i) v[k + i] = p ? p[i] - 128 : 0;
        k += run;
    }
}

// The score of a zero crossing at i, or -1 when i is none: the 17 values from i must not sum
// above 0, the 17 up to i not below 0.
int crossing(const int v[kFixBytes], int i) {
    int after = 0, before = 0, around = 0;
    for (int k = 0; k <= 16; ++k) after += v[i + k], before += v[i - k];
    for (int k = -16; k <= 16; ++k) around += v[i + k];
    if (after > 0 || before < 0) return -1;
    return 3 * std::abs(v[i]) + std::abs(around);
}

// The best crossing from i = first towards last (ties keep the one found first), or -1.
int bestcrossing(const int v[kFixBytes], int first, int last) {
    int best = -1, bestscore = 0, step = first <= last ? 1 : -1;
    for (int i = first; i != last + step; i += step) {
        int score = crossing(v, i);
        if (score >= 0 && (best < 0 || score < bestscore)) best = i, bestscore = score;
    }
    return best;
}

}  // namespace

bool fixarea() {
    int sample = app.WindowSample[app.ActiveWindow];
    SampleSlot& s = store.SampleTable[sample];
    if (s.AreaStart == -1) {
        msgbox("Can't fix nonexisting area.");
        return false;
    }
    int v[kFixBytes];
    int32_t base = std::max(s.AreaStart - 32, int32_t(0));
    readwindow(sample, base, v);
    int i = bestcrossing(v, 16, 127);
    s.AreaStart = i < 0 ? -1 : base + i + 1;
    base = std::max(s.AreaEnd - 224, int32_t(0));
    readwindow(sample, base, v);
    i = bestcrossing(v, 239, 129);
    s.AreaEnd = i < 0 ? -1 : base + i;
    // Without either end there is no area.
    if (s.AreaStart < 0 || s.AreaEnd < 0 || s.AreaStart >= s.AreaEnd) s.AreaStart = s.AreaEnd = -1;
    requestwindows(kRedrawActive);
    requestinfo(kInfoLines);
    return true;
}

void mirrorarea() {
    int16_t other = int16_t(app.ActiveWindow ^ 1);
    int a = app.WindowSample[app.ActiveWindow], b = app.WindowSample[other];
    if (!switches.areamirror || b == kNoSample) return;
    if (smpsame(a, b)) {
        // The other window's band was drawn from the area that has just changed: both
        // windows by their own bits, since the active-window bit gives way to those.
        requestwindows(kRedrawUpper | kRedrawLower);
        return;
    }
    SampleSlot& from = store.SampleTable[a];
    SampleSlot& to = store.SampleTable[b];
    drawarea(other);
    to.AreaStart = from.AreaStart;
    to.AreaEnd = from.AreaStart == -1 ? -1 : from.AreaEnd;
    smpclamp(b);
    drawarea(other);
}

int areacommand(int16_t id) {
    if (id != kCmdBegin && id != kCmdEnd && id != kCmdMarkScreen && id != kCmdUnmark) return -1;
    int16_t window = app.ActiveWindow;
    // The checks before have refused a window without a sample; the null record stays as it is.
    if (app.WindowSample[window] == kNoSample) return 0;
    const int sample = app.WindowSample[window];
    SampleSlot& s = store.SampleTable[sample];
    switch (id) {
    case kCmdBegin:
        s.AreaStart = s.Pos;
        if (s.AreaEnd == -1) s.AreaEnd = s.Pos;
        order(s);
        break;
    case kCmdEnd:
        s.AreaEnd = s.Pos;
        if (s.AreaStart == -1) s.AreaStart = s.Pos;
        order(s);
        break;
    case kCmdMarkScreen:
        s.AreaStart = s.DispStart;
        s.AreaEnd = s.DispEnd;
        smpclamp(sample);
        requestwindows(kRedrawActive);
        mirrorarea();
        break;
    case kCmdUnmark:
        drawarea(window);
        s.AreaStart = s.AreaEnd = -1;
        mirrorarea();
        break;
    default: return -1;
    }
    if (id == kCmdBegin || id == kCmdEnd) {
        smpclamp(sample);  // BEG or END at the cursor after the last byte marks up to the last
        requestwindows(kRedrawActive);
    }
    requestinfo(kInfoLines);
    vmtrimcurrent();
    return 0;
}
