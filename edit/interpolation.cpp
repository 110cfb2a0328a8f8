// Linear interpolation: output byte n lies n steps into the source, between the byte at or
// below that point (prev) and the one above it, with weights that add up to 65536, so a step
// of exactly 1 copies the source. Both walks read the source as it was when the pass began:
// where A and B are the same sample, a byte that B has just written may still be a source byte.
#include "edit/interpolation.h"

#include <climits>

namespace {

constexpr uint32_t kWhole = 65536;

uint8_t mixed(uint32_t prev, uint32_t x, uint32_t f) { return uint8_t((prev * (kWhole - f) + x * f) >> 16); }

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
    e.seedpending = true;
    e.prevpending = false;
    e.keptlow = INT32_MAX;
    e.kepthigh = -1;
}

void interpolationratio(EffectState& e, int64_t p, int64_t q, bool averaging) {
    // 64 bits: a ratio of 32768 or more would wrap the 32-bit step into a backward one.
    int64_t t = 4 * ((p * 16384) / q);
    int64_t integer = t / kWhole;
    interpolationstart(e, int32_t(integer < INT32_MAX ? integer : INT32_MAX), uint32_t(t % kWhole), averaging);
}

// The walk keeps its state in locals for the run: the byte stores may alias anything.
void forwardinterpolation(EffectState& e, Window& a, Window& b) {
    const uint8_t* const src = a.p;
    uint8_t* const dst = b.p;
    const int32_t lasta = a.forward, lastb = b.forward;
    const int32_t whole = e.stepint;
    const uint32_t fraction = e.stepfrac;
    const bool averaging = e.averaging;
    uint32_t f = e.f;
    uint32_t prev = uint32_t(e.prev);
    int32_t ia = 0, ib = 0;
    if (e.seedpending) {
        // prev is A's first byte, the next one is read against it.
        prev = src[0];
        ia = 1;
    } else if (e.prevpending && a.back < 0) {
        // The last run stepped past its window: prev is the byte before this window's first.
        prev = src[-1];
    }
    bool pending = false;
    while (ia <= lasta && ib <= lastb) {
        uint8_t v = mixed(prev, src[ia], f);
        f += fraction;
        int32_t next = ia + whole + int32_t(f >> 16);
        f &= kWhole - 1;
        // prev is read before the write: with A one byte ahead of B it is the byte written.
        if (next != ia) {
            if (next - 1 <= lasta)
                prev = src[next - 1];
            else
                pending = true;
        }
        dst[ib] = averaging ? uint8_t((v + dst[ib]) / 2) : v;
        ++ib;
        ia = next;
    }
    e.f = f;
    e.prev = int16_t(prev);
    e.seedpending = false;
    e.prevpending = pending;
    a.advance = ia;
    b.advance = ib;
}

// A starts on the sample's last byte, which stands in for the one above it as prev.
void backwardinterpolation(EffectState& e, Window& a, Window& b) {
    uint8_t* const dst = b.p;
    const int32_t lowa = a.back, lowb = b.back, bpos = b.pos;
    const uint32_t fraction = e.stepfrac;
    uint32_t f = e.f;
    uint32_t prev = e.seedpending ? source(e, a, 0) : uint32_t(e.prev);
    int32_t ia = 0, ib = 0;
    while (ia >= lowa && ib >= lowb) {
        uint8_t v = mixed(prev, source(e, a, ia), f);
        // B runs ahead of A downwards; A can still need what B overwrites, up to about one
        // byte in 64 of the written length behind, which the store's size keeps below kKeepBytes.
        int32_t at = bpos + ib;
        e.keep[at % kKeepBytes] = dst[ib];
        if (at < e.keptlow) e.keptlow = at;
        if (at > e.kepthigh) e.kepthigh = at;
        dst[ib] = v;
        --ib;
        f += fraction;
        if (f >= kWhole) {
            f -= kWhole;
            prev = source(e, a, ia);
            --ia;
        }
    }
    e.f = f;
    e.prev = int16_t(prev);
    e.seedpending = false;
    a.advance = ia;
    b.advance = ib;
}
