#include "model/pump.h"

namespace {
void nopump(PumpFrom) {}
void (*installed)(PumpFrom) = nopump;
}  // namespace

void set_pump(void (*pump)(PumpFrom)) { installed = pump ? pump : nopump; }
void pump() { installed(PumpFrom::Wait); }
void workpump() { installed(PumpFrom::Work); }
