// Centring effects: MoveCenter and AutoCenter.
#include <algorithm>

#include "edit/effect_units.h"
#include "edit/widewords.h"
#include "model/commands.h"

namespace {

struct CenterState {
    int16_t offset = 0;
    int64_t sum = 0;
};

void movecenter(EffectState& e, Window& a, Window&) {
    const int offset = e.own<CenterState>().offset;
    mapeach(a, [offset](uint8_t x) { return clampbyte(x + offset); });
}

void addup(EffectState& e, Window& a, Window&) { e.own<CenterState>().sum += bytesum(a); }

Setup movesetup(EffectState& e) {
    int32_t offset;
    if (!prompt(&offset, 0, "Enter number units to scroll the curve:", -128, 128)) return Setup::Stop;
    e.own<CenterState>().offset = int16_t(offset);
    return Setup::Go;
}

// The mean of exactly the range's bytes; an empty range stays one the engine refuses.
Setup autosetup(EffectState& e) {
    e.passes = 2;
    e.A.last = std::max(rangelast(e), e.start);
    CenterState& c = e.own<CenterState>();
    if (e.pass == 0) {
        c.sum = 0;
        e.A.readonly = true;  // the sum is only read: no copies of an undo step's chunks
        return Setup::Go;
    }
    c.offset = int16_t(128 - c.sum / (e.A.last - e.start + 1));
    e.operation = movecenter;
    return Setup::Go;
}

}  // namespace

const EffectUnit kMoveCenter{kCmdMoveCenter, movesetup, movecenter, nullptr, Writes::Whole};
const EffectUnit kAutoCenter{kCmdAutoCenter, autosetup, addup, nullptr, Writes::Whole};
