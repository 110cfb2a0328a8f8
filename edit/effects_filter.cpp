// Filters and conversions: Amiga<->PC, Boost:hi, F:Hi-pass, F:Lo-pass, SB/digfix.
#include <algorithm>

#include "edit/effect_units.h"

namespace {

void signflip(EffectState&, Window& a, Window&) {
    eachbyte(a, [](uint8_t x) { return uint8_t(x + 128); });
}

// y = v - weight x v1 + v2 + 128 over the centred input bytes, v1 and v2 the two before v
// (p1 and p2 between runs). 16 bits hold every sum.
void differences(EffectState& e, Window& a, int weight) {
    const int16_t w = int16_t(weight);
    History h{uint8_t(e.p1 + 128), uint8_t(e.p2 + 128)};
    h = filterbytes(a, h, [w](uint8_t x, uint8_t x1, uint8_t x2) {
        return clampbyte(int16_t(int16_t(x) - w * int16_t(x1 - 128) + int16_t(x2 - 128)));
    });
    e.p1 = int16_t(h.x1 - 128);
    e.p2 = int16_t(h.x2 - 128);
}

void boost(EffectState& e, Window& a, Window&) { differences(e, a, 1); }
void highpass(EffectState& e, Window& a, Window&) { differences(e, a, 2); }

void lowpass(EffectState& e, Window& a, Window&) {
    History h{uint8_t(e.prev)};
    h = filterbytes(a, h, [](uint8_t x, uint8_t x1, uint8_t) { return uint8_t((x + x1) / 2); });
    e.prev = h.x1;
}

// A 255 after a low byte is a low sample that wrapped around: the run of 255s, the byte
// before it (stream B, one behind) and the byte after it become 0.
void digfix(EffectState& e, Window& a, Window& b) {
    uint8_t* const here = a.p;
    uint8_t* const before = b.p;
    const int32_t n = std::min(a.forward, b.forward) + 1;
    int prev = e.prev;
    bool inrun = e.flag != 0;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t x = here[i];
        if (x == 255 && prev < 128) {
            if (!inrun) {
                before[i] = 0;
                inrun = true;
            }
            here[i] = 0;
        } else {
            if (inrun) {
                here[i] = 0;
                inrun = false;
            }
            prev = x;
        }
    }
    e.prev = int16_t(prev);
    e.flag = inrun ? 1 : 0;
    a.advance = b.advance = n;
}

Setup digfixsetup(EffectState& e) {
    e.A.first = e.start + 1;
    e.B.dir = 1;
    return Setup::Go;
}

}  // namespace

const EffectUnit kAmigaPc{1004, nullptr, signflip, nullptr};
const EffectUnit kBoostHigh{1006, nullptr, boost, nullptr};
const EffectUnit kHighPass{1007, nullptr, highpass, nullptr};
const EffectUnit kLowPass{1005, nullptr, lowpass, nullptr};
const EffectUnit kDigFix{1013, digfixsetup, digfix, nullptr};
