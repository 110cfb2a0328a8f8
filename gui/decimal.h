#pragma once
// Decimal numbers in typed answers and on the command line.
#include <cstdint>

// A decimal number as the C library reads one: blanks and tabs skipped, a sign, digits up to
// the first non-digit; no digits gives 0. A value beyond 32 bits is held at the 32-bit limit
// of its sign, and *held, when asked for, says whether it was.
int32_t decimalvalue(const char* text, bool* held = nullptr);
