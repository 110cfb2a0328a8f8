// Volume effects: Set volume, Slide vol., Smooth ends, MaximizeVol.
#include "edit/effect_units.h"
#include "edit/widewords.h"
#include "model/commands.h"

#include <algorithm>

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

// The volume's integer part (rounded down) applies; the volume moves by step per byte.
void slidevolume(EffectState& e, Window& a, Window&) {
    VolumeState& v = e.own<VolumeState>();
    int32_t volume = v.volume;
    const int32_t step = v.step;
    eachbyte(a, [&volume, step](uint8_t x) {
        uint8_t y = scaled(x, volume >> 16);
        volume += step;
        return y;
    });
    v.volume = volume;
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
