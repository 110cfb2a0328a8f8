#include "edit/programrand.h"

uint32_t RandNext = 1;

int16_t programrand() {
    RandNext = RandNext * 1103515245u + 12345u;
    return int16_t((RandNext / 65536) % 32768);
}
