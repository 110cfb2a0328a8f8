#include "edit/viewscroll.h"

#include "model/app.h"
#include "store/samples.h"

void scrollthird(int direction) {
    SampleSlot& s = SampleTable[app.WindowSample[app.ActiveWindow]];
    int32_t width = int32_t(kWindowColumns) * s.Zoom;
    s.DispStart += direction * (width / 3);
    if (s.DispStart + width > s.Size) s.DispStart = s.Size - width;
    if (s.DispStart < 0) s.DispStart = 0;
    app.WindowDirty = kRedrawActive;
    app.InfoDirty = 2;
}
