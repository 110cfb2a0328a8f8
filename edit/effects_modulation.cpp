// Reverb, Flanging, Robotize and CrossFade.
#include "edit/effect_units.h"
#include "edit/programrand.h"
#include "model/commands.h"

namespace {

// The byte goes into the 256-byte ring; three taps from the ring are added and the sum halved.
template <typename Taps>
void ringtaps(EffectState& e, Window& a, Taps taps) {
    eachbyte(a, [&](uint8_t& x) {
        e.work[e.ring] = x;
        int s = x + taps();
        x = clampbyte(s / 2 - 128);
        ++e.ring;
    });
}

// Taps a fixed m, 2m and 3m slots ahead in the ring: 256 - k m bytes back.
void reverb(EffectState& e, Window& a, Window&) {
    ringtaps(e, a, [&] {
        return e.work[uint8_t(e.ring + e.a)] + e.work[uint8_t(e.ring + e.b)] + e.work[uint8_t(e.ring + e.c)];
    });
}

// Taps whose read points move through the ring slower than the write point, so the delays sweep.
void flanging(EffectState& e, Window& a, Window&) {
    ringtaps(e, a, [&] {
        int s = e.work[e.phase[2] >> 8] + e.work[e.phase[0] >> 8] + e.work[e.phase[1] >> 8];
        e.phase[0] = uint16_t(e.phase[0] + e.a);
        e.phase[1] = uint16_t(e.phase[1] + e.b);
        e.phase[2] = uint16_t(e.phase[2] + e.c);
        return s;
    });
}

// Of every 2v + 1 bytes, the first v - 1 are silenced.
void robotize(EffectState& e, Window& a, Window&) {
    eachbyte(a, [&](uint8_t& x) {
        ++e.counter;
        if (e.counter < e.a) x = 128;
        else if (e.counter > e.b) e.counter = 0;
    });
}

// Each byte and its mirror both take their mean.
void crossfade(EffectState&, Window& a, Window& b) {
    int32_t ia = 0, ib = 0;
    for (; ia <= a.forward && ib >= b.back; ++ia, --ib) a.p[ia] = b.p[ib] = uint8_t((a.p[ia] + b.p[ib]) / 2);
    a.advance = ia;
    b.advance = ib;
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

const EffectUnit kReverb{kCmdReverb, reverbsetup, reverb, nullptr};
const EffectUnit kFlanging{kCmdFlanging, flangingsetup, flanging, nullptr};
const EffectUnit kRobotize{kCmdRobotize, robotizesetup, robotize, nullptr};
const EffectUnit kCrossFade{kCmdCrossFade, mirrorstreams, crossfade, nullptr};
