#include "views/state.h"

int16_t panelindex = 0;
int16_t mixvolpaste = 100, mixvolsample = 100;
int16_t wavedrawing = 0;
int16_t windowbusy = 0;
int16_t MemoryCount = 0;
