// Reverb, Flanging, Robotize and CrossFade.
#include <algorithm>
#include <cstring>

#include "edit/effect_units.h"
#include "edit/programrand.h"
#include "edit/ringtaps.h"
#include "model/commands.h"

namespace {

// Reverb's and Flanging's ring, the three taps (Reverb: the slots ahead of the write slot;
// Flanging: the read points' steps) and Flanging's read points.
struct RingState {
    Ring ring;
    int16_t tap[3] = {};
    uint16_t phase[3] = {};
};

// Of every period + 1 bytes, the first cut - 1 are silenced.
struct RobotizeState {
    int32_t counter = 0, cut = 0, period = 0;
};

// Taps a fixed m, 2m and 3m slots ahead of the write slot in the ring: 256 - k m bytes back.
void reverb(EffectState& e, Window& a, Window&) {
    RingState& r = e.own<RingState>();
    const int32_t back[3] = {kRingBytes - r.tap[0], kRingBytes - r.tap[1], kRingBytes - r.tap[2]};
    ringrun(r.ring, a, [&](const uint8_t* x, uint8_t* out, int32_t first, int32_t last) {
        reverbbytes(x, out, first, last, back);
    });
}

// Taps whose read points move through the ring slower than the write slot, so the delays sweep.
void flanging(EffectState& e, Window& a, Window&) {
    RingState& r = e.own<RingState>();
    const uint16_t steps[3] = {uint16_t(r.tap[0]), uint16_t(r.tap[1]), uint16_t(r.tap[2])};
    const uint8_t at = r.ring.at;
    ringrun(r.ring, a, [&](const uint8_t* x, uint8_t* out, int32_t first, int32_t last) {
        sweptbytes(x, out, first, last, at, r.phase, steps);
    });
    const uint32_t n = uint32_t(a.advance);
    for (int k = 0; k < 3; ++k) r.phase[k] = uint16_t(r.phase[k] + n * steps[k]);
}

// Silenced and kept stretches, each moved whole.
void robotize(EffectState& e, Window& a, Window&) {
    RobotizeState& s = e.own<RobotizeState>();
    int32_t counter = s.counter;
    const int32_t cut = s.cut, period = s.period;
    const int32_t n = a.forward + 1;
    for (int32_t i = 0; i < n;) {
        // The counter after its increment runs up to cut - 1 silenced, then to period + 1 kept.
        const bool silenced = counter + 1 < cut;
        const int32_t k = std::min(n - i, (silenced ? cut - 1 : period + 1) - counter);
        if (silenced)
            std::memset(a.p + i, kSilence, size_t(k));
        else if (a.in != a.p)
            std::memcpy(a.p + i, a.in + i, size_t(k));
        counter += k;
        if (counter > period) counter = 0;
        i += k;
    }
    s.counter = counter;
    a.advance = n;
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

const EffectUnit kReverb{kCmdReverb, reverbsetup, reverb, nullptr, Writes::Whole};
const EffectUnit kFlanging{kCmdFlanging, flangingsetup, flanging, nullptr, Writes::Whole};
const EffectUnit kRobotize{kCmdRobotize, robotizesetup, robotize, nullptr, Writes::Whole};
const EffectUnit kCrossFade{kCmdCrossFade, mirrorstreams, crossfade, nullptr, Writes::Mirrored};
