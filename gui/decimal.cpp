#include "gui/decimal.h"

#include <algorithm>

int32_t decimalvalue(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    // Counted in 64 bits and held at the 32-bit limit, so that a long number cannot wrap
    // round into a small one that looks meant.
    constexpr int64_t kLimit = int64_t(INT32_MAX) + 1;
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = std::min(value * 10 + (*text - '0'), kLimit);
    return int32_t(negative ? -value : std::min(value, int64_t(INT32_MAX)));
}
