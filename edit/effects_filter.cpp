// Filters and conversions: Amiga<->PC, Boost:hi, F:Hi-pass, F:Lo-pass, SB/digfix.
#include <algorithm>

#include "edit/effect_units.h"

namespace {

void signflip(EffectState&, Window& a, Window&) {
    eachbyte(a, [](uint8_t x) { return uint8_t(x + 128); });
}

// y = v - weight x p1 + p2 + 128 over the centred bytes v, p1 and p2 the two before.
void differences(EffectState& e, Window& a, int weight) {
    int p1 = e.p1, p2 = e.p2;
    eachbyte(a, [&p1, &p2, weight](uint8_t x) {
        int v = x - 128;
        uint8_t y = clampbyte(v - weight * p1 + p2 + 128);
        p2 = p1;
        p1 = v;
        return y;
    });
    e.p1 = int16_t(p1);
    e.p2 = int16_t(p2);
}

void boost(EffectState& e, Window& a, Window&) { differences(e, a, 1); }
void highpass(EffectState& e, Window& a, Window&) { differences(e, a, 2); }

void lowpass(EffectState& e, Window& a, Window&) {
    int prev = e.prev;
    eachbyte(a, [&prev](uint8_t x) {
        uint8_t y = uint8_t((x + prev) / 2);
        prev = x;
        return y;
    });
    e.prev = int16_t(prev);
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
