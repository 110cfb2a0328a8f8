#include "model/marks.h"

namespace {
void nodrawer(int16_t) {}
void (*installed)(int16_t) = nodrawer;
}  // namespace

void set_cursor_drawer(void (*draw)(int16_t)) { installed = draw ? draw : nodrawer; }
void drawcursormark(int16_t window) { installed(window); }
