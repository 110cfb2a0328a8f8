#pragma once
// Drawing and erasing the pointer image; callers hold the handler guard.
#include <cstdint>

void pointerdraw(int16_t x, int16_t y);
void pointererase();
