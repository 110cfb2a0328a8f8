// Filters and conversions: Amiga<->PC, Boost:hi, F:Hi-pass, F:Lo-pass, SB/digfix.
#include "edit/effect_units.h"
#include "model/commands.h"

namespace {

void signflip(EffectState&, Window& a, Window&) {
    eachbyte(a, [](uint8_t& x) { x = uint8_t(x + 128); });
}

void boost(EffectState& e, Window& a, Window&) {
    eachbyte(a, [&](uint8_t& x) {
        int16_t v = int16_t(x - 128);
        x = clampbyte(v - e.p1 + e.p2 + 128);
        e.p2 = e.p1;
        e.p1 = v;
    });
}

void highpass(EffectState& e, Window& a, Window&) {
    eachbyte(a, [&](uint8_t& x) {
        int16_t v = int16_t(x - 128);
        x = clampbyte(v - 2 * e.p1 + e.p2 + 128);
        e.p2 = e.p1;
        e.p1 = v;
    });
}

void lowpass(EffectState& e, Window& a, Window&) {
    eachbyte(a, [&](uint8_t& x) {
        int16_t was = x;
        x = uint8_t((x + e.prev) / 2);
        e.prev = was;
    });
}

// A 255 after a low byte is a low sample that wrapped around: the run of 255s, the byte
// before it (stream B, one behind) and the byte after it become 0.
void digfix(EffectState& e, Window& a, Window& b) {
    int32_t i = 0, j = 0;
    for (; i <= a.forward && j <= b.forward; ++i, ++j) {
        uint8_t x = a.p[i];
        if (x == 255 && e.prev < 128) {
            if (e.flag == 0) {
                b.p[j] = 0;
                e.flag = 1;
            }
            a.p[i] = 0;
        } else {
            if (e.flag == 1) {
                a.p[i] = 0;
                e.flag = 0;
            }
            e.prev = x;
        }
    }
    a.advance = i;
    b.advance = j;
}

Setup digfixsetup(EffectState& e) {
    e.A.first = e.start + 1;
    e.B.dir = 1;
    return Setup::Go;
}

}  // namespace

const EffectUnit kAmigaPc{kCmdAmigaPc, nullptr, signflip, nullptr};
const EffectUnit kBoostHigh{kCmdBoostHigh, nullptr, boost, nullptr};
const EffectUnit kHighPass{kCmdHighPass, nullptr, highpass, nullptr};
const EffectUnit kLowPass{kCmdLowPass, nullptr, lowpass, nullptr};
const EffectUnit kDigFix{kCmdDigFix, digfixsetup, digfix, nullptr};
