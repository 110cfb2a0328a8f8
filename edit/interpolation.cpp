// Linear interpolation: output byte n lies n steps into the source, between the byte at or
// below that point (prev) and the one above it, with weights that add up to 65536, so a step
// of exactly 1 copies the source. Both walks read the source as it was when the pass began:
// where A and B are the same sample, a byte that B has just written may still be a source byte.
#include "edit/interpolation.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "edit/effect_walks.h"
#include "edit/interpolation_blocks.h"

namespace {

// The code the blocks run: the CPU's widest unless a test asked for less.
BlockCode code = cpublockcode();

// The source byte at window index i: kept if the backward walk has overwritten it.
uint8_t source(const EffectState& e, const Window& a, int32_t i) {
    int32_t at = a.pos + i;
    if (at >= e.keptlow && at <= e.kepthigh) return e.keep[at % kKeepBytes];
    return a.p[i];
}

using Block = uint8_t[kBlock];

// The forward walk's whole blocks, from the state after the run's first output (prev is then
// the byte before ia): a block goes while all it reads lies before the window's last byte and
// B's window has room for it. B's writes never reach a byte a later block reads, since A moves
// at least a byte per output and B one, from behind A. Each block goes into a block of its own
// that the compiler keeps in registers or vector lanes (each lane a loop, as the effect walks
// keep them).
WalkPoint forwardblocks(const BlockRun r, WalkPoint w) {
    const uint32_t step = uint32_t(r.whole) << 16 | r.fraction;
    const int64_t blockstep = int64_t(kBlock) * step;
    // Every second byte (Halve): the even bytes of the block's source, as vector code takes them.
    const bool halving = r.whole == 2 && r.fraction == 0 && w.f == 0;
    Block out;
    while (w.ib + kBlock - 1 <= r.endb && w.ia + ((w.f + blockstep) >> 16) - 1 <= r.enda) {
        const uint8_t* const from = r.src + w.ia - 1;
        if (halving) {
            uint8_t in[2 * kBlock];
            std::memcpy(in, from, sizeof in);
            eachlane<kBlock>([&](int32_t j) { out[j] = in[2 * j]; });
        } else {
            eachlane<kBlock>([&](int32_t j) {
                const uint32_t at = w.f + uint32_t(j) * step, i = at >> 16;
                out[j] = mixed(from[i], from[i + 1], at & (kWhole - 1));
            });
        }
        const uint8_t* const was = r.dstin + w.ib;
        if (r.averaging) eachlane<kBlock>([&](int32_t j) { out[j] = uint8_t((out[j] + was[j]) >> 1); });
        std::memcpy(r.dst + w.ib, out, kBlock);
        const uint32_t next = w.f + uint32_t(blockstep);
        w.ia += int32_t(next >> 16);
        w.f = next & (kWhole - 1);
        w.ib += kBlock;
    }
    return w;
}

// The backward walk's whole blocks, from a state where prev is the byte above ia: a block goes
// while all it reads lies in A's window and B writes only above every byte A reads from then
// on (B's byte at ib more than a block above A's at ia). So none of these writes is ever read
// back, and the kept bytes need not hold them.
WalkPoint backwardblocks(const BlockRun r, WalkPoint w) {
    const uint32_t blockstep = uint32_t(kBlock) * r.fraction;
    // Half steps from a whole byte (Double): each source byte, then its mean with the one
    // below, from the block's lowest source byte up, as vector code takes them.
    const bool doubling = r.fraction == kWhole / 2 && w.f == 0;
    Block out;  // from B's lowest byte up
    while (w.ib - (kBlock - 1) >= r.endb && w.ia - int32_t((w.f + blockstep - r.fraction) >> 16) >= r.enda &&
           r.lead + w.ib - w.ia > kBlock) {
        if (doubling) {
            uint8_t in[kBlock / 2 + 1];
            std::memcpy(in, r.src + w.ia - kBlock / 2 + 1, sizeof in);
            eachlane<kBlock / 2>([&](int32_t q) {
                out[2 * q] = uint8_t((in[q] + in[q + 1]) >> 1);
                out[2 * q + 1] = in[q + 1];
            });
        } else {
            eachlane<kBlock>([&](int32_t j) {
                const uint32_t at = w.f + uint32_t(j) * r.fraction;
                const int32_t i = w.ia - int32_t(at >> 16);
                out[kBlock - 1 - j] = mixed(r.src[i + 1], r.src[i], at & (kWhole - 1));
            });
        }
        std::memcpy(r.dst + w.ib - (kBlock - 1), out, kBlock);
        const uint32_t next = w.f + blockstep;
        w.ia -= int32_t(next >> 16);
        w.f = next & (kWhole - 1);
        w.ib -= kBlock;
    }
    return w;
}

}  // namespace

BlockCode interpolationcode(BlockCode most) {
    code = std::min(most, cpublockcode());
    return code;
}

void interpolationstart(EffectState& e, int32_t integer, uint32_t fraction, bool averaging) {
    e.f = 0;
    e.stepint = integer;
    e.stepfrac = fraction;
    e.averaging = averaging;
    e.seedpending = true;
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
    const uint8_t* const was = b.in;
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
    }
    // A step that lands past the window ends the run with A on the byte it landed on, which
    // the next run then starts from as from the pass's first: that byte may lie in no window
    // this run or the next one reaches back to.
    bool landedpast = false;
    auto output = [&] {
        uint8_t v = mixed(int32_t(prev), src[ia], f);
        f += fraction;
        int32_t next = ia + whole + int32_t(f >> 16);
        f &= kWhole - 1;
        // prev is read before the write: with A one byte ahead of B it is the byte written.
        if (next != ia) {
            if (next - 1 <= lasta)
                prev = src[next - 1];
            else
                landedpast = true;
        }
        dst[ib] = averaging ? uint8_t((v + was[ib]) / 2) : v;
        ++ib;
        ia = next;
    };
    // The run's first output takes prev as the last run left it; from then on prev is the
    // byte before ia in this window, as the blocks read it.
    if (ia <= lasta && ib <= lastb) output();
    if (ia <= lasta && ib <= lastb && whole >= 1 && whole < kBlockStepMost) {
        const BlockRun run{src, dst, was, lasta, lastb, 0, whole, fraction, averaging};
        WalkPoint w{ia, ib, f};
        if (code != BlockCode::Plain) w = forwardvectorblocks(run, w, code);
        w = forwardblocks(run, w);
        if (w.ia != ia) prev = src[w.ia - 1];
        ia = w.ia, ib = w.ib, f = w.f;
    }
    while (ia <= lasta && ib <= lastb) output();
    e.f = f;
    e.prev = int16_t(prev);
    e.seedpending = landedpast;
    a.advance = landedpast ? ia - 1 : ia;
    b.advance = ib;
}

// A starts on the sample's last byte, which stands in for the one above it as prev.
void backwardinterpolation(EffectState& e, Window& a, Window& b) {
    uint8_t* const dst = b.p;
    const uint8_t* const was = b.in;
    const int32_t lowa = a.back, lowb = b.back, bpos = b.pos;
    const uint32_t fraction = e.stepfrac;
    uint32_t f = e.f;
    uint32_t prev = e.seedpending ? source(e, a, 0) : uint32_t(e.prev);
    int32_t ia = 0, ib = 0;
    bool moved = false;  // A has moved in this run: prev is the byte above ia in its window
    auto output = [&] {
        uint8_t v = mixed(int32_t(prev), source(e, a, ia), f);
        // B runs ahead of A downwards; A can still need what B overwrites, up to about one
        // byte in 64 of the written length behind, which the store's size keeps below kKeepBytes.
        int32_t at = bpos + ib;
        e.keep[at % kKeepBytes] = was[ib];
        if (at < e.keptlow) e.keptlow = at;
        if (at > e.kepthigh) e.kepthigh = at;
        dst[ib] = v;
        --ib;
        f += fraction;
        if (f >= kWhole) {
            f -= kWhole;
            prev = source(e, a, ia);
            --ia;
            moved = true;
        }
    };
    while (!moved && ia >= lowa && ib >= lowb) output();
    if (ia >= lowa && ib >= lowb) {
        const BlockRun run{a.p, dst, was, lowa, lowb, bpos - a.pos, 0, fraction, false};
        WalkPoint w{ia, ib, f};
        if (code != BlockCode::Plain) w = backwardvectorblocks(run, w, code);
        w = backwardblocks(run, w);
        if (w.ib != ib) {
            prev = a.p[w.ia + 1];
            e.keptlow = std::min(e.keptlow, bpos + w.ib + 1);
            e.kepthigh = std::max(e.kepthigh, bpos + ib);
        }
        ia = w.ia, ib = w.ib, f = w.f;
    }
    while (ia >= lowa && ib >= lowb) output();
    e.f = f;
    e.prev = int16_t(prev);
    e.seedpending = false;
    a.advance = ia;
    b.advance = ib;
}
