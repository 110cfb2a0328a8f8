// Pitch and time: Resample, Halve, Double, Reverse.
#include <algorithm>
#include <climits>

#include "edit/effect_units.h"
#include "edit/interpolation.h"
#include "gui/dialogs.h"
#include "store/samples.h"
#include "store/vm.h"

namespace {

void forwardstreams(EffectState& e, int32_t last_a, int32_t last_b) {
    e.A = Stream{e.sample, 0, 0, last_a, 1};
    e.B = Stream{e.sample, 0, 0, last_b, 1};
    e.operation = forwardinterpolation;
}

void backwardstreams(EffectState& e, int32_t first_a, int32_t first_b) {
    e.A = Stream{e.sample, first_a, first_a, 0, -1};
    e.B = Stream{e.sample, first_b, first_b, 0, -1};
    e.operation = backwardinterpolation;
}

// The sample's new length and rate, and the cursor as the right button at the left edge sets it.
void retime(EffectState& e, int32_t size, int64_t rate) {
    SampleSlot& s = SampleTable[e.sample];
    s.Size = size;
    s.Header.setRate(int32_t(std::clamp<int64_t>(rate, 0, INT32_MAX)));
    leftedgestep(e.sample);
}

Setup resamplesetup(EffectState& e) {
    if (!entiresample(e)) return Setup::Stop;
    int32_t rate;
    if (!prompt(&rate, 100, "Enter new samplerate:", 1, 99999)) return Setup::Stop;
    int32_t old = SampleTable[e.sample].Header.Rate();
    // A negative rate from a file header is as meaningless as 0.
    if (old <= 0) {
        msgbox("?? oldrate/newrate==0 ??");
        return Setup::Stop;
    }
    // 64 bits: rate x end passes 32 bits for any sample of a few seconds.
    int64_t newend = int64_t(rate) * e.end / old;
    if (newend > kMaxSampleBytes) newend = kMaxSampleBytes;  // more than a Size can hold
    interpolationratio(e, old, rate, false);
    if (rate > old) backwardstreams(e, e.end, int32_t(newend));
    else forwardstreams(e, e.end, int32_t(newend));
    if (toosmall(e)) return Setup::Go;
    if (rate > old && !reservechunks(e.sample, int32_t(newend))) return Setup::Stop;
    retime(e, int32_t(newend), rate);
    return Setup::Go;
}

Setup halvesetup(EffectState& e) {
    if (!entiresample(e)) return Setup::Stop;
    interpolationstart(e, 2, 0, false);
    forwardstreams(e, e.end, e.end / 2);
    if (toosmall(e)) return Setup::Go;
    retime(e, e.end / 2, SampleTable[e.sample].Header.Rate() / 2);
    return Setup::Go;
}

Setup doublesetup(EffectState& e) {
    if (!entiresample(e)) return Setup::Stop;
    interpolationstart(e, 0, 32768, false);
    backwardstreams(e, e.end, 2 * e.end);
    if (toosmall(e)) return Setup::Go;
    if (!reservechunks(e.sample, 2 * e.end)) return Setup::Stop;
    retime(e, 2 * e.end, 2 * int64_t(SampleTable[e.sample].Header.Rate()));
    return Setup::Go;
}

void swapends(EffectState&, Window& a, Window& b) {
    int32_t ia = 0, ib = 0;
    for (; ia <= a.forward && ib >= b.back; ++ia, --ib) std::swap(a.p[ia], b.p[ib]);
    a.advance = ia;
    b.advance = ib;
}

void finishview(EffectState& e) { viewall(e); }

}  // namespace

const EffectUnit kResample{1015, resamplesetup, forwardinterpolation, finishview};
const EffectUnit kHalve{1016, halvesetup, forwardinterpolation, finishview};
const EffectUnit kDouble{1017, doublesetup, backwardinterpolation, finishview};
const EffectUnit kReverse{1011, mirrorstreams, swapends, nullptr};
