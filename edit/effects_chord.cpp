// Chords: MakeMajor, MakeMinor, MakeCustom. The clipboard takes the sample raised to the
// second note, the sample is averaged with itself raised to the third, and MIX joins them.
#include "edit/effect_units.h"
#include "edit/interpolation.h"
#include "edit/mix.h"
#include "model/commands.h"
#include "model/dialogs.h"
#include "store/samples.h"
#include "store/state.h"

namespace {

// Periods of the half notes above C; a note k steps up plays 1712 / period[k] times faster.
constexpr int32_t kPeriod[13] = {1712, 1616, 1524, 1440, 1356, 1280, 1208, 1140, 1076, 1016, 960, 907, 856};

int32_t raised(int32_t length, int note) { return int32_t(int64_t(kPeriod[note]) * length / 1712); }

// The second and third notes, from pass 0 on.
struct ChordState {
    int16_t second = 0, third = 0;
};

Setup chordpass(EffectState& e) {
    if (!entiresample(e)) return Setup::Stop;
    e.passes = 2;
    const ChordState& c = e.own<ChordState>();
    int note = e.pass == 0 ? c.second : c.third;
    interpolationratio(e, 1712, kPeriod[note], e.pass == 1);
    e.A = Stream{e.sample, 0, 0, e.end, 1, true};
    int target = e.pass == 0 ? kClipboard : e.sample;
    int32_t last = raised(e.end, note);
    e.B = Stream{target, 0, 0, last, 1};
    return Setup::Go;
}

bool clipboardmaygo() {
    return store.SampleTable[kClipboard].Size == 0 || askyesno("Clipboard will be destroyed! Continue?");
}

Setup chordsetup(EffectState& e, int second, int third) {
    if (e.pass == 0) {
        if (!clipboardmaygo()) return Setup::Stop;
        e.own<ChordState>() = {int16_t(second), int16_t(third)};
    }
    return chordpass(e);
}

Setup majorsetup(EffectState& e) { return chordsetup(e, 4, 7); }
Setup minorsetup(EffectState& e) { return chordsetup(e, 3, 7); }

Setup customsetup(EffectState& e) {
    if (e.pass > 0) return chordpass(e);
    if (!clipboardmaygo()) return Setup::Stop;
    if (!entiresample(e)) return Setup::Stop;
    int32_t second, third;
    if (!prompt(&second, 0, "First note is C: amount of half notes to add for second harmonic:", 0, 12))
        return Setup::Stop;
    if (!prompt(&third, 0, "First note is C: amount of half notes to add for third harmonic:", 0, 12))
        return Setup::Stop;
    e.own<ChordState>() = {int16_t(second), int16_t(third)};
    return chordpass(e);
}

void chordfinish(EffectState& e) {
    int32_t size = raised(store.SampleTable[e.sample].Size, e.own<ChordState>().third);
    smpsetsize(e.sample, size);
    smpsetsize(kClipboard, size);
    if (mix(kMixInternal) < 0) return;
    viewall(e);
    smpsetsize(kClipboard, 0);
}

}  // namespace

const EffectUnit kMakeMajor{kCmdMakeMajor, majorsetup, forwardinterpolation, chordfinish, Writes::Behind};
const EffectUnit kMakeMinor{kCmdMakeMinor, minorsetup, forwardinterpolation, chordfinish, Writes::Behind};
const EffectUnit kMakeCustom{kCmdMakeCustom, customsetup, forwardinterpolation, chordfinish, Writes::Behind};
