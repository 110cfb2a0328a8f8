#include "edit/ringtaps.h"

#include "edit/widewords.h"

void sweptbytes(const RingLine& line, uint8_t* out, int32_t n, uint8_t ring, uint16_t (&phase)[3],
                const uint16_t (&steps)[3]) {
    int32_t j = sweepwords(line.bytes, out, n, ring, phase, steps);
    uint16_t p0 = phase[0], p1 = phase[1], p2 = phase[2];
    const uint16_t d0 = steps[0], d1 = steps[1], d2 = steps[2];
    const uint8_t* const x = line.bytes + kRingBytes;
    for (; j < n; ++j) {
        // The slot a read point is at was written delay steps ago, delay = write slot - slot.
        const uint8_t at = uint8_t(ring + j);
        auto tap = [&](uint16_t p) { return x[j - uint8_t(at - (p >> 8))]; };
        out[j] = ringsum(x[j], tap(p0), tap(p1), tap(p2));
        p0 = uint16_t(p0 + d0);
        p1 = uint16_t(p1 + d1);
        p2 = uint16_t(p2 + d2);
    }
    phase[0] = p0, phase[1] = p1, phase[2] = p2;
}
