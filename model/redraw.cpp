#include "model/redraw.h"

namespace {
ViewDrawers installed;
}  // namespace

void set_view_drawers(const ViewDrawers& drawers) { installed = drawers; }

void redrawwindow(int16_t how) {
    if (installed.window) installed.window(how);
}
void redrawcursor(int16_t window) {
    if (installed.cursor) installed.cursor(window);
}
void redrawsmlist() {
    if (installed.smlist) installed.smlist();
}
