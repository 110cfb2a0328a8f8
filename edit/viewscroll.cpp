#include "edit/viewscroll.h"

#include <algorithm>

#include "model/app.h"
#include "store/samples.h"

void scrollthird(int direction) {
    SampleSlot& s = SampleTable[app.WindowSample[app.ActiveWindow]];
    // 64 bits: a window's width in bytes passes 31 bits near the largest Size.
    int64_t width = int64_t(kWindowColumns) * s.Zoom;
    int64_t start = s.DispStart + direction * (width / 3);
    if (start + width > s.Size) start = s.Size - width;
    s.DispStart = start < 0 ? 0 : int32_t(start);
    requestwindows(kRedrawActive);
    requestinfo(kInfoLines);
}

void zoomaround(int16_t w, int32_t column, int notches) {
    int16_t sample = app.WindowSample[w];
    if (sample == kNoSample) return;
    SampleSlot& s = SampleTable[sample];
    if (s.Zoom == 0) return;
    int32_t whole = std::max<int32_t>(1, (s.Size + kWindowColumns - 1) / kWindowColumns);
    int32_t zoom = s.Zoom;
    for (int n = notches; n > 0 && zoom > 1; --n) zoom = (zoom + 1) / 2;
    for (int n = notches; n < 0 && zoom < whole; ++n) zoom = std::min(whole, zoom * 2);
    if (zoom == s.Zoom) return;
    int32_t under = s.DispStart + column * s.Zoom;
    int32_t start = under - column * zoom;
    s.DispStart = std::clamp<int32_t>(start, 0, std::max<int32_t>(0, s.Size - kWindowColumns * zoom));
    s.Zoom = int16_t(zoom);
    requestwindows(w == 0 ? kRedrawUpper : kRedrawLower);
    requestinfo(kInfoLines);
}
