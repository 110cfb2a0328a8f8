// Centring effects: MoveCenter and AutoCenter.
#include <algorithm>

#include "edit/effect_units.h"

namespace {

void movecenter(EffectState& e, Window& a, Window&) {
    const int offset = e.a;
    eachbyte(a, [offset](uint8_t x) { return clampbyte(x + offset); });
}

void addup(EffectState& e, Window& a, Window&) { e.sum += bytesum(a); }

Setup movesetup(EffectState& e) {
    int32_t offset;
    if (!prompt(&offset, 0, "Enter number units to scroll the curve:", -128, 128)) return Setup::Stop;
    e.a = int16_t(offset);
    return Setup::Go;
}

// The mean of exactly the range's bytes; an empty range stays one the engine refuses.
Setup autosetup(EffectState& e) {
    e.passes = 2;
    e.A.last = std::max(rangelast(e), e.start);
    if (e.pass == 0) {
        e.sum = 0;
        return Setup::Go;
    }
    e.a = int16_t(128 - e.sum / (e.A.last - e.start + 1));
    e.operation = movecenter;
    return Setup::Go;
}

}  // namespace

const EffectUnit kMoveCenter{1019, movesetup, movecenter, nullptr};
const EffectUnit kAutoCenter{1014, autosetup, addup, nullptr};
