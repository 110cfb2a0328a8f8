#include "edit/ringtaps.h"

#include "edit/effect_walks.h"
#include "edit/widewords.h"

void reverbbytes(const uint8_t* x, uint8_t* out, int32_t first, int32_t last, const int32_t (&back)[3]) {
    int32_t j = reverbwords(x, out, first, last, back);
    for (; (j - first) % kLanes != 0; --j)
        out[j - 1] = ringsum(x[j - 1], x[j - 1 - back[0]], x[j - 1 - back[1]], x[j - 1 - back[2]]);
    for (; j > first; j -= kLanes) {
        const int32_t at = j - kLanes;
        uint8_t v[kLanes], t1[kLanes], t2[kLanes], t3[kLanes], y[kLanes];
        std::memcpy(v, x + at, kLanes);
        std::memcpy(t1, x + at - back[0], kLanes);
        std::memcpy(t2, x + at - back[1], kLanes);
        std::memcpy(t3, x + at - back[2], kLanes);
        eachlane([&](int32_t l) { y[l] = ringsum(v[l], t1[l], t2[l], t3[l]); });
        std::memcpy(out + at, y, kLanes);
    }
}

void sweptbytes(const uint8_t* x, uint8_t* out, int32_t first, int32_t last, uint8_t at, const uint16_t (&phase)[3],
                const uint16_t (&steps)[3]) {
    const int32_t below = sweepwords(x, out, first, last, at, phase, steps);
    if (below == first) return;
    // The read points at the byte below those written, moving down.
    const uint32_t top = uint32_t(below - 1);
    uint16_t p0 = uint16_t(phase[0] + top * steps[0]), p1 = uint16_t(phase[1] + top * steps[1]),
             p2 = uint16_t(phase[2] + top * steps[2]);
    for (int32_t j = below - 1; j >= first; --j) {
        // The slot a read point is at was written delay bytes ago, delay = write slot - slot.
        const uint8_t slot = uint8_t(at + j);
        auto tap = [&](uint16_t p) { return x[j - uint8_t(slot - (p >> 8))]; };
        out[j] = ringsum(x[j], tap(p0), tap(p1), tap(p2));
        p0 = uint16_t(p0 - steps[0]);
        p1 = uint16_t(p1 - steps[1]);
        p2 = uint16_t(p2 - steps[2]);
    }
}
