#include "edit/viewscroll.h"

#include "core/state.h"
#include "store/samples.h"

void scrollthird(int direction) {
    SampleSlot& s = SampleTable[WindowSample[ActiveWindow]];
    int32_t width = int32_t(kWindowColumns) * s.Zoom;
    s.DispStart += direction * (width / 3);
    if (s.DispStart + width > s.Size) s.DispStart = s.Size - width;
    if (s.DispStart < 0) s.DispStart = 0;
    WindowDirty = 1;
    InfoDirty = 2;
}
