#include "edit/viewscroll.h"

#include <algorithm>

#include "model/app.h"
#include "store/samples.h"
#include "store/state.h"

void scrollthird(int direction) {
    const int sample = app.WindowSample[app.ActiveWindow];
    const SampleSlot& s = store.SampleTable[sample];
    // 64 bits: a window's width in bytes passes 31 bits near the largest Size.
    int64_t width = int64_t(kWindowColumns) * s.Zoom;
    int64_t start = s.DispStart + direction * (width / 3);
    if (start + width > s.Size) start = s.Size - width;
    smpshow(sample, start < 0 ? 0 : int32_t(start), s.Zoom);
    requestwindows(kRedrawActive);
    requestinfo(kInfoLines);
}

void zoomaround(int16_t w, int32_t column, int notches) {
    int16_t sample = app.WindowSample[w];
    if (sample == kNoSample) return;
    const SampleSlot& s = store.SampleTable[sample];
    if (s.Zoom == 0) return;
    // Zoom keeps the whole factor: the largest sample needs 22 bits of it, and 0 would free the slot.
    const int32_t whole = std::max<int32_t>(1, int32_t((int64_t(s.Size) + kWindowColumns - 1) / kWindowColumns));
    int32_t zoom = s.Zoom;
    for (int n = notches; n > 0 && zoom > 1; --n) zoom = (zoom + 1) / 2;
    for (int n = notches; n < 0 && zoom < whole; ++n) zoom = zoom > whole / 2 ? whole : zoom * 2;
    if (zoom == s.Zoom) return;
    // 64 bits: a column's position and the window's width pass 31 bits near the largest Size.
    const int64_t under = s.DispStart + int64_t(column) * s.Zoom;
    const int64_t start = under - int64_t(column) * zoom;
    const int64_t last = std::max<int64_t>(0, int64_t(s.Size) - int64_t(kWindowColumns) * zoom);
    smpshow(sample, int32_t(std::clamp<int64_t>(start, 0, last)), zoom);
    requestwindows(w == 0 ? kRedrawUpper : kRedrawLower);
    requestinfo(kInfoLines);
}
