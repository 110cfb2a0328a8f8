// The inner loop of all playback: bytes stepped by the 16.16 rate step into the ring.
#include "driver/driver.h"

namespace {

// Stores source bytes (or value, when source is null) at the ring offset of destination
// until dcount + 1 are stored or the source positions reach scount.
void stepped(uint8_t* destination, const uint8_t* source, uint8_t value, uint16_t dcount, int32_t scount) {
    uint8_t* ring = zstate.zbuffer;
    uint32_t d = uint32_t(destination - ring) & kRingMask;
    const uint32_t stop = (d + dcount + 1) & kRingMask;
    const uint32_t whole = zstate.zstep >> 16;
    const uint16_t fraction = uint16_t(zstate.zstep);
    uint32_t acc = zstate.zstepacc;
    int64_t s = 0;
    uint32_t written = 0;
    while (s < scount) {
        uint8_t byte = source ? source[s] : value;
        s += whole;
        acc += fraction;
        if (acc > 0xFFFF) {
            acc &= 0xFFFF;
            ++s;
        }
        ring[d] = byte;
        d = (d + 1) & kRingMask;
        ++written;
        if (d == stop) break;
    }
    zstate.zstepacc = uint16_t(acc);
    zstate.zwritten = uint16_t(written & kRingMask);
    zstate.zconsumed = uint16_t(s);
}

}  // namespace

void zmixcopy(uint8_t* destination, const uint8_t* source, uint16_t dcount, int32_t scount) {
    stepped(destination, source, 0, dcount, scount);
}

void zmixfill(uint8_t* destination, uint8_t value, uint16_t dcount, int32_t scount) {
    stepped(destination, nullptr, value, dcount, scount);
}
