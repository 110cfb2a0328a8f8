#include "edit/viewscroll.h"

#include "core/state.h"
#include "store/samples.h"

void scrollthird(int direction) {
    SampleSlot& s = SampleTable[WindowSample[ActiveWindow]];
    // 64 bits: a window's width in bytes passes 31 bits near the largest Size.
    int64_t width = int64_t(kWindowColumns) * s.Zoom;
    int64_t start = s.DispStart + direction * (width / 3);
    if (start + width > s.Size) start = s.Size - width;
    s.DispStart = start < 0 ? 0 : int32_t(start);
    WindowDirty = 1;
    InfoDirty = 2;
}
