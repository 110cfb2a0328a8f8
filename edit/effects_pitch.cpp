// Pitch and time: Resample, Halve, Double, Reverse.
#include <algorithm>
#include <climits>

#include "edit/effect_units.h"
#include "edit/interpolation.h"
#include "files/rates.h"
#include "model/commands.h"
#include "model/dialogs.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"

namespace {

// A only reads: B writes only what A has read (behind it either way, or kept by the backward walk).
void forwardstreams(EffectState& e, int32_t last_a, int32_t last_b) {
    e.A = Stream{e.sample, 0, 0, last_a, 1, true};
    e.B = Stream{e.sample, 0, 0, last_b, 1};
    e.operation = forwardinterpolation;
}

// A from the sample's last byte (an empty one stays a range the engine refuses).
void backwardstreams(EffectState& e, int32_t first_b) {
    int32_t first_a = std::max(e.end - 1, 0);
    e.A = Stream{e.sample, first_a, first_a, 0, -1, true};
    e.B = Stream{e.sample, first_b, first_b, 0, -1};
    e.operation = backwardinterpolation;
}

// The sample's length, rate and loop points scaled by num / den (the loop points kept within
// the sample), and the cursor as the right button at the left edge sets it.
void retime(EffectState& e, int64_t num, int64_t den) {
    SampleSlot& s = store.SampleTable[e.sample];
    auto scaled = [&](int64_t v) { return v * num / den; };
    smpsetsize(e.sample, int32_t(scaled(e.end)));
    // A rate of 0 would play nothing: a halved 1 Hz stays 1 Hz.
    s.Header.setRate(int32_t(std::clamp<int64_t>(scaled(s.Header.Rate()), kLowestRate, INT32_MAX)));
    int32_t last = std::max(s.Size - 1, 0);
    s.Header.setLoopStart(int32_t(std::clamp<int64_t>(scaled(s.Header.LoopStart()), 0, last)));
    s.Header.setLoopEnd(int32_t(std::clamp<int64_t>(scaled(s.Header.LoopEnd()), 0, last)));
    leftedgestep(e.sample);
}

Setup resamplesetup(EffectState& e) {
    if (!entiresample(e)) return Setup::Stop;
    int32_t rate;
    if (!prompt(&rate, 100, "Enter new samplerate:", 1, 99999)) return Setup::Stop;
    int32_t old = store.SampleTable[e.sample].Header.Rate();
    // A negative rate from a file header is as meaningless as 0.
    if (old <= 0) {
        msgbox("?? oldrate/newrate==0 ??");
        return Setup::Stop;
    }
    // 64 bits: rate x end passes 32 bits for any sample of a few seconds.
    int64_t newend = int64_t(rate) * e.end / old;
    if (newend > kMaxSampleBytes) newend = kMaxSampleBytes;  // more than a Size can hold
    interpolationratio(e, old, rate, false);
    if (rate > old)
        backwardstreams(e, int32_t(newend));
    else
        forwardstreams(e, e.end, int32_t(newend));
    if (toosmall(e)) return Setup::Go;
    if (rate > old && !reservechunks(e, int32_t(newend))) return Setup::Stop;
    retime(e, rate, old);
    return Setup::Go;
}

Setup halvesetup(EffectState& e) {
    if (!entiresample(e)) return Setup::Stop;
    interpolationstart(e, 2, 0, false);
    forwardstreams(e, e.end, e.end / 2);
    if (toosmall(e)) return Setup::Go;
    retime(e, 1, 2);
    return Setup::Go;
}

Setup doublesetup(EffectState& e) {
    if (!entiresample(e)) return Setup::Stop;
    // Twice a sample of a GiB or more is more than a Size can hold, which the store refuses.
    const auto doubled = int32_t(std::min<int64_t>(2 * int64_t(e.end), kMaxSampleBytes));
    interpolationstart(e, 0, 32768, false);
    backwardstreams(e, doubled);
    if (toosmall(e)) return Setup::Go;
    if (!reservechunks(e, doubled)) return Setup::Stop;
    retime(e, 2, 1);
    return Setup::Go;
}

void swapends(EffectState&, Window& a, Window& b) {
    eachmirror(a, b, [](uint8_t& x, uint8_t& y) { std::swap(x, y); });
}

void finishview(EffectState& e) { viewall(e); }

}  // namespace

const EffectUnit kResample{kCmdResample, resamplesetup, forwardinterpolation, finishview, Writes::Behind};
const EffectUnit kHalve{kCmdHalve, halvesetup, forwardinterpolation, finishview, Writes::Behind};
const EffectUnit kDouble{kCmdDouble, doublesetup, backwardinterpolation, finishview, Writes::Behind};
const EffectUnit kReverse{kCmdReverse, mirrorstreams, swapends, nullptr, Writes::Mirrored};
