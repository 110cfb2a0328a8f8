#include "core/wheel.h"

#include "edit/viewscroll.h"
#include "model/app.h"
#include "store/samples.h"
#include "views/windows.h"

namespace {

constexpr int16_t kRowsPerNotch = 3;
constexpr int16_t kBoxFirstRow = 81, kBoxLastRow = 96;
constexpr int16_t kMemoryFirstColumn = 45, kMemoryLastColumn = 58;
constexpr int16_t kDiskFirstColumn = 61, kDiskLastColumn = 76;
constexpr int16_t kWaveLeft = 24;
constexpr int16_t kWaveLines = 128;

// The list draws clamp the top to the entries.
void scrollbox(int16_t& top, int16_t notches, int16_t box) {
    top = int16_t(top - notches * kRowsPerNotch);
    requestlists(box);
}

}  // namespace

void wheelturn(int16_t x, int16_t y, int16_t notches) {
    int16_t column = x / 8, row = y / 8;
    if (row >= kBoxFirstRow && row <= kBoxLastRow) {
        if (column >= kMemoryFirstColumn && column <= kMemoryLastColumn) scrollbox(app.MemoryTop, notches, 1);
        if (column >= kDiskFirstColumn && column <= kDiskLastColumn) scrollbox(app.DiskTop, notches, 2);
        return;
    }
    int32_t at = x - kWaveLeft;
    if (at < 0 || at >= kWindowColumns) return;
    for (int16_t w = 0; w < 2; ++w)
        if (y >= windowtop(w) && y < windowtop(w) + kWaveLines) zoomaround(w, at, notches);
}
