#include "gui/decimal.h"

int32_t decimalvalue(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + uint32_t(*text - '0');
    return int32_t(negative ? 0u - value : value);
}
