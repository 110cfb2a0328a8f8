// Linear interpolation between prev and the byte at the read position, with weights that add
// up to 65535. Both walks read the source as it was when the pass began: where A and B are
// the same sample, a byte that B has just written may still be a source byte.
#include "edit/interpolation.h"

#include <climits>

namespace {

uint8_t mixed(uint32_t prev, uint32_t x, uint32_t f) { return uint8_t((prev * (65535 - f) + x * f) >> 16); }

// The source byte at window index i: kept if the backward walk has overwritten it.
uint8_t source(const EffectState& e, const Window& a, int32_t i) {
    int32_t at = a.pos + i;
    if (at >= e.keptlow && at <= e.kepthigh) return e.keep[at % kKeepBytes];
    return a.p[i];
}

}  // namespace

void interpolationstart(EffectState& e, int32_t integer, uint32_t fraction, bool averaging) {
    e.f = 0;
    e.stepint = integer;
    e.stepfrac = fraction;
    e.averaging = averaging;
    e.prevpending = false;
    e.keptlow = INT32_MAX;
    e.kepthigh = -1;
}

void interpolationratio(EffectState& e, int64_t p, int64_t q, bool averaging) {
    // 64 bits: a ratio of 32768 or more would wrap the 32-bit step into a backward one.
    int64_t t = 4 * ((p * 16384) / q);
    int64_t integer = t / 65536;
    interpolationstart(e, int32_t(integer < INT32_MAX ? integer : INT32_MAX), uint32_t(t % 65536), averaging);
}

void forwardinterpolation(EffectState& e, Window& a, Window& b) {
    int32_t ia = 0, ib = 0;
    // The last run stepped past its window: prev is the byte before this window's first.
    if (e.prevpending && a.back < 0) e.prev = a.p[-1];
    e.prevpending = false;
    while (ia <= a.forward && ib <= b.forward) {
        uint8_t v = mixed(uint32_t(e.prev), a.p[ia], e.f);
        e.f += e.stepfrac;
        int32_t next = ia;
        if (e.f >= 65536) {
            ++next;
            e.f -= 65536;
        }
        next += e.stepint;
        // prev is read before the write: with A one byte ahead of B it is the byte written.
        if (next == a.back) e.prev = a.p[next];
        else if (next - 1 <= a.forward) e.prev = a.p[next - 1];
        else e.prevpending = true;
        b.p[ib] = e.averaging ? uint8_t((v + b.p[ib]) / 2) : v;
        ++ib;
        ia = next;
    }
    a.advance = ia;
    b.advance = ib;
}

void backwardinterpolation(EffectState& e, Window& a, Window& b) {
    int32_t ia = 0, ib = 0;
    while (ia >= a.back && ib >= b.back) {
        uint8_t v = mixed(uint32_t(e.prev), source(e, a, ia), e.f);
        // B runs ahead of A downwards; A can still need what B overwrites, up to about one
        // byte in 64 of the written length behind, which the store's size keeps below kKeepBytes.
        int32_t at = b.pos + ib;
        e.keep[at % kKeepBytes] = b.p[ib];
        if (at < e.keptlow) e.keptlow = at;
        if (at > e.kepthigh) e.kepthigh = at;
        b.p[ib] = v;
        --ib;
        e.f += e.stepfrac;
        if (e.f >= 65536) {
            --ia;
            e.f -= 65536;
        }
        e.prev = source(e, a, ia == a.forward ? ia : ia + 1);
    }
    a.advance = ia;
    b.advance = ib;
}
