#include "gui/decimal.h"

int32_t decimalvalue(const char* text, bool* held) {
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    // Counted in 64 bits and held at the 32-bit limit, so that a long number cannot wrap
    // round into a small one that looks meant.
    const int64_t limit = negative ? int64_t(INT32_MAX) + 1 : INT32_MAX;
    int64_t value = 0;
    bool over = false;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > limit) value = limit, over = true;
    }
    if (held) *held = over;
    return int32_t(negative ? -value : value);
}
