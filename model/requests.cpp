#include "model/app.h"
#include "model/config.h"

void requestwindows(int16_t windows) { app.WindowDirty |= windows; }
void requestinfo(int16_t parts) { app.InfoDirty |= parts; }
void requestpanel(int16_t parts) { app.PanelDirty |= parts; }
void requestlists(int16_t boxes) { app.ListsDirty |= boxes; }

void selectmemory(int16_t row) { app.MemorySelection = row; }
void selectdisk(int16_t row, int16_t top) {
    app.DiskSelection = row;
    app.DiskTop = top;
}
void dropfocus() { app.ListFocus = -1; }

void setmixvolumes(int16_t paste, int16_t sample) {
    switches.mixvolpaste = paste;
    switches.mixvolsample = sample;
}
