// Reverb, Flanging, Robotize and CrossFade.
#include <cstring>

#include "edit/effect_units.h"
#include "edit/programrand.h"
#include "model/commands.h"

namespace {

// The 256-byte ring of Reverb and Flanging with its write point, the three taps (Reverb: the
// slots ahead of the write point; Flanging: the read points' steps) and Flanging's read points.
struct RingState {
    uint8_t work[256];
    uint8_t ring = 0;
    int16_t tap[3] = {};
    uint16_t phase[3] = {};
    RingState() { std::memset(work, kSilence, sizeof work); }
};

// Of every period + 1 bytes, the first cut - 1 are silenced.
struct RobotizeState {
    int32_t counter = 0, cut = 0, period = 0;
};

// The byte goes into the 256-byte ring; three taps from the ring are added and the sum halved.
// The ring is copied out for the run: stores into it and into the run could alias otherwise.
template <typename Taps>
void ringtaps(EffectState& e, Window& a, Taps taps) {
    RingState& r = e.own<RingState>();
    uint8_t work[sizeof r.work];
    std::memcpy(work, r.work, sizeof work);
    uint8_t ring = r.ring;
    eachbyte(a, [&](uint8_t x) {
        work[ring] = x;
        int s = x + taps(work, ring);
        ++ring;
        return clampbyte(s / 2 - 128);
    });
    std::memcpy(r.work, work, sizeof work);
    r.ring = ring;
}

// Taps a fixed m, 2m and 3m slots ahead in the ring: 256 - k m bytes back.
void reverb(EffectState& e, Window& a, Window&) {
    const RingState& r = e.own<RingState>();
    const uint8_t m1 = uint8_t(r.tap[0]), m2 = uint8_t(r.tap[1]), m3 = uint8_t(r.tap[2]);
    ringtaps(e, a, [=](const uint8_t* work, uint8_t ring) {
        return work[uint8_t(ring + m1)] + work[uint8_t(ring + m2)] + work[uint8_t(ring + m3)];
    });
}

// Taps whose read points move through the ring slower than the write point, so the delays sweep.
void flanging(EffectState& e, Window& a, Window&) {
    RingState& r = e.own<RingState>();
    uint16_t p0 = r.phase[0], p1 = r.phase[1], p2 = r.phase[2];
    const uint16_t d0 = uint16_t(r.tap[0]), d1 = uint16_t(r.tap[1]), d2 = uint16_t(r.tap[2]);
    ringtaps(e, a, [&](const uint8_t* work, uint8_t) {
        int s = work[p2 >> 8] + work[p0 >> 8] + work[p1 >> 8];
        p0 = uint16_t(p0 + d0);
        p1 = uint16_t(p1 + d1);
        p2 = uint16_t(p2 + d2);
        return s;
    });
    r.phase[0] = p0, r.phase[1] = p1, r.phase[2] = p2;
}

void robotize(EffectState& e, Window& a, Window&) {
    RobotizeState& s = e.own<RobotizeState>();
    int32_t counter = s.counter;
    const int32_t cut = s.cut, period = s.period;
    eachbyte(a, [&counter, cut, period](uint8_t x) {
        ++counter;
        if (counter < cut) return uint8_t(128);
        if (counter > period) counter = 0;
        return x;
    });
    s.counter = counter;
}

// Each byte and its mirror both take their mean.
void crossfade(EffectState&, Window& a, Window& b) {
    eachmirror(a, b, [](uint8_t& x, uint8_t& y) { x = y = uint8_t((x + y) / 2); });
}

Setup reverbsetup(EffectState& e) {
    int32_t m;
    if (!prompt(&m, 1, "Reverb magnitude:", 1, 16)) return Setup::Stop;
    RingState& r = e.own<RingState>();
    r.tap[0] = int16_t(m), r.tap[1] = int16_t(2 * m), r.tap[2] = int16_t(3 * m);
    return Setup::Go;
}

Setup flangingsetup(EffectState& e) {
    int32_t m;
    if (!prompt(&m, 2, "Flanging magnitude:", 1, 16)) return Setup::Stop;
    RingState& r = e.own<RingState>();
    r.tap[0] = int16_t(256 - m), r.tap[1] = int16_t(256 - 2 * m), r.tap[2] = int16_t(256 - 3 * m);
    for (uint16_t& phase : r.phase) phase = uint16_t(2 * programrand());
    return Setup::Go;
}

Setup robotizesetup(EffectState& e) {
    int32_t v;
    if (!prompt(&v, 64, "Cut value:", 1, 256)) return Setup::Stop;
    e.own<RobotizeState>() = {0, v, 2 * v};
    return Setup::Go;
}

}  // namespace

const EffectUnit kReverb{kCmdReverb, reverbsetup, reverb, nullptr};
const EffectUnit kFlanging{kCmdFlanging, flangingsetup, flanging, nullptr};
const EffectUnit kRobotize{kCmdRobotize, robotizesetup, robotize, nullptr};
const EffectUnit kCrossFade{kCmdCrossFade, mirrorstreams, crossfade, nullptr, Writes::Mirrored};
