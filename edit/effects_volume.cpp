// Volume effects: Set volume, Slide vol., Smooth ends, MaximizeVol.
#include "edit/effect_units.h"
#include "edit/widewords.h"
#include "model/commands.h"

#include <algorithm>
#include <climits>

namespace {

struct VolumeState {
    int16_t percent = 100;
    int16_t high = 0, low = 0;     // the largest positive and the most negative centred byte
    int32_t volume = 0, step = 0;  // 16.16
};

// The centred byte times a percentage of at most 250 stays within 16 bits, where the loops
// vectorise widest.
uint8_t scaled(uint8_t x, int percent) {
    int16_t v = int16_t(int16_t(x - 128) * int16_t(percent));
    return clampbyte(int16_t(v / 100) + 128);
}

void setvolume(EffectState& e, Window& a, Window&) {
    const int percent = e.own<VolumeState>().percent;
    mapeach(a, [percent](uint8_t x) { return scaled(x, percent); });
}

// The bytes from here on that share the volume's integer part: all of them when it stays.
int32_t samepercent(int32_t volume, int32_t step) {
    const int32_t whole = volume >> 16;  // rounded down
    if (step > 0) return ((whole + 1) * 65536 - volume + step - 1) / step;
    if (step < 0) return (volume - whole * 65536) / -step + 1;
    return INT32_MAX;
}

// The volume's integer part (rounded down) applies; the volume moves by step per byte. It
// changes at most once per percent it slides through, so the bytes between go as Set volume's
// do, through a table, where there are enough of them to pay for one.
void slidevolume(EffectState& e, Window& a, Window&) {
    constexpr int32_t kTableRun = 1024;
    VolumeState& v = e.own<VolumeState>();
    int32_t volume = v.volume;
    const int32_t step = v.step;
    const int32_t n = a.forward + 1;
    for (int32_t i = 0; i < n;) {
        const int32_t k = std::min(n - i, samepercent(volume, step));
        const int percent = volume >> 16;
        if (k >= kTableRun) {
            Window part{a.p + i, a.pos + i, 0, k - 1, 0, a.in + i};
            mapeach(part, [percent](uint8_t x) { return scaled(x, percent); });
        } else {
            for (int32_t j = i; j < i + k; ++j) a.p[j] = scaled(a.in[j], percent);
        }
        volume += k * step;
        i += k;
    }
    v.volume = volume;
    a.advance = n;
}

void peaks(EffectState& e, Window& a, Window&) {
    ByteRange r = byterange(a);
    VolumeState& v = e.own<VolumeState>();
    v.high = int16_t(std::max<int>(v.high, r.high - 128));
    v.low = int16_t(std::min<int>(v.low, r.low - 128));
}

Setup setvolumesetup(EffectState& e) {
    int32_t percent;
    if (!prompt(&percent, 100, "Relative volume (0..250%%):", 0, 250)) return Setup::Stop;
    e.own<VolumeState>().percent = int16_t(percent);
    return Setup::Go;
}

Setup slidesetup(EffectState& e) {
    int32_t from, to;
    if (!prompt(&from, 100, "Relative volume on block start (0..250%%):", 0, 250)) return Setup::Stop;
    if (!prompt(&to, 100, "Relative volume on block end (0..250%%):", 0, 250)) return Setup::Stop;
    VolumeState& v = e.own<VolumeState>();
    v.volume = from * 65536;
    // A range of length 0 is refused by the engine before the step is used.
    v.step = e.length ? (to - from) * 65536 / e.length : 0;
    return Setup::Go;
}

Setup smoothsetup(EffectState& e) {
    e.passes = 2;
    VolumeState& v = e.own<VolumeState>();
    if (e.pass == 0) {
        e.A.last = std::min(e.end, e.start + 100);
        v.volume = 0;
        v.step = 65536;
    } else {
        e.A.first = std::max(e.start, e.end - 100);
        v.volume = 100 * 65536;
        v.step = -65536;
    }
    return Setup::Go;
}

Setup maximizesetup(EffectState& e) {
    e.passes = 2;
    VolumeState& v = e.own<VolumeState>();
    if (e.pass == 0) {
        v.high = v.low = 0;
        e.A.readonly = true;  // the peaks are only read: no copies of an undo step's chunks
        return Setup::Go;
    }
    int peak = std::max<int>(v.high, -v.low);
    // A silent range has no peak to raise: it stays as it is.
    v.percent = int16_t(peak == 0 ? 100 : std::min(12800 / peak, 250));
    e.operation = setvolume;
    return Setup::Go;
}

}  // namespace

const EffectUnit kSetVolume{kCmdSetVolume, setvolumesetup, setvolume, nullptr, Writes::Whole};
const EffectUnit kSlideVolume{kCmdSlideVolume, slidesetup, slidevolume, nullptr, Writes::Whole};
const EffectUnit kSmoothEnds{kCmdSmoothEnds, smoothsetup, slidevolume, nullptr, Writes::Whole};
const EffectUnit kMaximizeVolume{kCmdMaximizeVolume, maximizesetup, peaks, nullptr, Writes::Whole};
