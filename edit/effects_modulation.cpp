// Reverb, Flanging, Robotize and CrossFade.
#include <cstring>

#include "edit/effect_units.h"
#include "edit/programrand.h"

namespace {

// The byte goes into the 256-byte ring; three taps from the ring are added and the sum halved.
// The ring is copied out for the run: stores into it and into the run could alias otherwise.
template <typename Taps>
void ringtaps(EffectState& e, Window& a, Taps taps) {
    uint8_t work[sizeof e.work];
    std::memcpy(work, e.work, sizeof work);
    uint8_t ring = e.ring;
    eachbyte(a, [&](uint8_t x) {
        work[ring] = x;
        int s = x + taps(work, ring);
        ++ring;
        return clampbyte(s / 2 - 128);
    });
    std::memcpy(e.work, work, sizeof work);
    e.ring = ring;
}

// Taps a fixed m, 2m and 3m slots ahead in the ring: 256 - k m bytes back.
void reverb(EffectState& e, Window& a, Window&) {
    const uint8_t m1 = uint8_t(e.a), m2 = uint8_t(e.b), m3 = uint8_t(e.c);
    ringtaps(e, a, [=](const uint8_t* work, uint8_t ring) {
        return work[uint8_t(ring + m1)] + work[uint8_t(ring + m2)] + work[uint8_t(ring + m3)];
    });
}

// Taps whose read points move through the ring slower than the write point, so the delays sweep.
void flanging(EffectState& e, Window& a, Window&) {
    uint16_t p0 = e.phase[0], p1 = e.phase[1], p2 = e.phase[2];
    const uint16_t d0 = uint16_t(e.a), d1 = uint16_t(e.b), d2 = uint16_t(e.c);
    ringtaps(e, a, [&](const uint8_t* work, uint8_t) {
        int s = work[p2 >> 8] + work[p0 >> 8] + work[p1 >> 8];
        p0 = uint16_t(p0 + d0);
        p1 = uint16_t(p1 + d1);
        p2 = uint16_t(p2 + d2);
        return s;
    });
    e.phase[0] = p0, e.phase[1] = p1, e.phase[2] = p2;
}

// Of every 2v + 1 bytes, the first v - 1 are silenced.
void robotize(EffectState& e, Window& a, Window&) {
    int32_t counter = e.counter;
    const int32_t cut = e.a, period = e.b;
    eachbyte(a, [&counter, cut, period](uint8_t x) {
        ++counter;
        if (counter < cut) return uint8_t(128);
        if (counter > period) counter = 0;
        return x;
    });
    e.counter = counter;
}

// Each byte and its mirror both take their mean.
void crossfade(EffectState&, Window& a, Window& b) {
    eachmirror(a, b, [](uint8_t& x, uint8_t& y) { x = y = uint8_t((x + y) / 2); });
}

Setup reverbsetup(EffectState& e) {
    int32_t m;
    if (!prompt(&m, 1, "Reverb magnitude:", 1, 16)) return Setup::Stop;
    e.a = int16_t(m), e.b = int16_t(2 * m), e.c = int16_t(3 * m);
    return Setup::Go;
}

Setup flangingsetup(EffectState& e) {
    int32_t m;
    if (!prompt(&m, 2, "Flanging magnitude:", 1, 16)) return Setup::Stop;
    e.a = int16_t(256 - m), e.b = int16_t(256 - 2 * m), e.c = int16_t(256 - 3 * m);
    for (uint16_t& phase : e.phase) phase = uint16_t(2 * programrand());
    return Setup::Go;
}

Setup robotizesetup(EffectState& e) {
    int32_t v;
    if (!prompt(&v, 64, "Cut value:", 1, 256)) return Setup::Stop;
    e.a = int16_t(v), e.b = int16_t(2 * v);
    e.counter = 0;
    return Setup::Go;
}

}  // namespace

const EffectUnit kReverb{1025, reverbsetup, reverb, nullptr};
const EffectUnit kFlanging{1023, flangingsetup, flanging, nullptr};
const EffectUnit kRobotize{1009, robotizesetup, robotize, nullptr};
const EffectUnit kCrossFade{1018, mirrorstreams, crossfade, nullptr};
