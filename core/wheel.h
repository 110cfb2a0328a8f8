#pragma once
// The mouse wheel, acted on where the pointer is: the memory and disk boxes scroll three rows
// a notch, a waveform window zooms around the pointer (away from the user: in).
#include <cstdint>

void wheelturn(int16_t x, int16_t y, int16_t notches);
