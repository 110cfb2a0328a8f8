#include "model/pump.h"

namespace {
void nopump() {}
void (*installed)() = nopump;
}  // namespace

void set_pump(void (*pump)()) { installed = pump ? pump : nopump; }
void pump() { installed(); }
