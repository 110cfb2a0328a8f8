// Reverb, Flanging, Robotize and CrossFade.
#include <algorithm>
#include <cstring>

#include "edit/effect_units.h"
#include "edit/programrand.h"
#include "edit/ringtaps.h"
#include "model/commands.h"

namespace {

// Reverb's and Flanging's 256-byte ring as a line: the input bytes of the last 256 steps, oldest
// first (128 at the pass's start), with the step count mod 256, where the ring's write slot would
// be; the three taps (Reverb: the slots ahead of the write slot; Flanging: the read points' steps)
// and Flanging's read points.
struct RingState {
    uint8_t history[kRingBytes];
    uint8_t ring = 0;
    int16_t tap[3] = {};
    uint16_t phase[3] = {};
    RingState() { std::memset(history, kSilence, sizeof history); }
};

// Of every period + 1 bytes, the first cut - 1 are silenced.
struct RobotizeState {
    int32_t counter = 0, cut = 0, period = 0;
};

// The run goes through a line of the last 256 input bytes followed by a block of the run's,
// so that every tap is an index into it, whatever the ring held, and the run's stores cannot
// reach the input the taps still read when the run is written in place. block(line, out, n,
// ring) writes n bytes, each the halved sum of its input byte (line[kRingBytes + j]) and its
// three taps.
template <typename Block>
void ringtaps(EffectState& e, Window& a, Block block) {
    RingState& r = e.own<RingState>();
    RingLine line;
    std::memcpy(line.bytes, r.history, kRingBytes);
    uint8_t ring = r.ring;
    const int32_t n = a.forward + 1;
    for (int32_t i = 0; i < n; i += kRingBlock) {
        const int32_t m = std::min(kRingBlock, n - i);
        std::memcpy(line.bytes + kRingBytes, a.in + i, size_t(m));
        block(line, a.p + i, m, ring);
        ring = uint8_t(ring + m);
        std::memmove(line.bytes, line.bytes + m, kRingBytes);
    }
    std::memcpy(r.history, line.bytes, kRingBytes);
    r.ring = ring;
    a.advance = n;
}

// Taps a fixed m, 2m and 3m slots ahead of the write slot in the ring: 256 - k m bytes back.
void reverb(EffectState& e, Window& a, Window&) {
    const RingState& r = e.own<RingState>();
    const int32_t t1 = r.tap[0], t2 = r.tap[1], t3 = r.tap[2];
    ringtaps(e, a, [=](const RingLine& line, uint8_t* out, int32_t n, uint8_t) {
        const uint8_t* const x = line.bytes;
        for (int32_t j = 0; j < n; ++j) out[j] = ringsum(x[kRingBytes + j], x[j + t1], x[j + t2], x[j + t3]);
    });
}

// Taps whose read points move through the ring slower than the write slot, so the delays sweep.
void flanging(EffectState& e, Window& a, Window&) {
    RingState& r = e.own<RingState>();
    const uint16_t steps[3] = {uint16_t(r.tap[0]), uint16_t(r.tap[1]), uint16_t(r.tap[2])};
    uint16_t phase[3] = {r.phase[0], r.phase[1], r.phase[2]};
    ringtaps(e, a, [&](const RingLine& line, uint8_t* out, int32_t n, uint8_t ring) {
        sweptbytes(line, out, n, ring, phase, steps);
    });
    std::memcpy(r.phase, phase, sizeof phase);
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
