#include "core/dispatch.h"

// No commands yet: every id but -1 counts as run.
int dispatch(int16_t id, int16_t) { return id == -1 ? 0 : 1; }
