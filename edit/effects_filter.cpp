// Filters and conversions: Amiga<->PC, Boost:hi, F:Hi-pass, F:Lo-pass, SB/digfix.
#include <algorithm>
#include <cstring>

#include "edit/effect_units.h"
#include "edit/widewords.h"
#include "model/commands.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"

namespace {

// The input bytes before the run, carried from run to run: the two before it (centred) for
// Boost:hi and F:Hi-pass, the one before it for F:Lo-pass and SB/digfix, and whether SB/digfix
// is inside a run of 255s and whether its step zeroed the byte it read last.
struct FilterState {
    int16_t p1 = 0, p2 = 0;
    int16_t prev = 128;
    bool inrun = false, zeroed = false;
};

void signflip(EffectState&, Window& a, Window&) {
    eachbyte(a, [](uint8_t x) { return uint8_t(x + 128); });
}

// y = v - weight x v1 + v2 + 128 over the centred input bytes, v1 and v2 the two before v
// (p1 and p2 between runs). 16 bits hold every sum.
void differences(EffectState& e, Window& a, int weight) {
    const int16_t w = int16_t(weight);
    FilterState& s = e.own<FilterState>();
    History h{uint8_t(s.p1 + 128), uint8_t(s.p2 + 128)};
    h = filterbytes(
        a, h,
        [w](uint8_t x, uint8_t x1, uint8_t x2) {
            return clampbyte(int16_t(int16_t(x) - w * int16_t(x1 - 128) + int16_t(x2 - 128)));
        },
        [weight](const uint8_t* in, uint8_t* p, int32_t n) { return differencebytes(in, p, n, weight); });
    s.p1 = int16_t(h.x1 - 128);
    s.p2 = int16_t(h.x2 - 128);
}

void boost(EffectState& e, Window& a, Window&) { differences(e, a, 1); }
void highpass(EffectState& e, Window& a, Window&) { differences(e, a, 2); }

void lowpass(EffectState& e, Window& a, Window&) {
    FilterState& s = e.own<FilterState>();
    History h{uint8_t(s.prev)};
    h = filterbytes(
        a, h, [](uint8_t x, uint8_t x1, uint8_t) { return uint8_t((x + x1) / 2); },
        [](const uint8_t* in, uint8_t* p, int32_t n) { return meanbytes(in, p, n); });
    s.prev = h.x1;
}

// Whether any of the kLanes bytes at p is 255: whether their complement has a zero byte.
bool any255(const uint8_t* p) {
    constexpr uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
    uint64_t words[kLanes / 8];
    std::memcpy(words, p, sizeof words);
    uint64_t hit = 0;
    for (uint64_t x : words) hit |= (~x - kOnes) & x & kHighs;
    return hit != 0;
}

// A 255 after a low byte is a low sample that wrapped around: the run of 255s, the byte
// before it and the byte after it become 0. Each step reads the byte after the one it writes:
// stream B writes each byte whole into new chunks from its old one, and stream A, one ahead,
// only reads the step's byte, which B has not reached yet. The step of A's byte decides
// whether B's is the run's first before-byte; whether A's byte itself is zeroed waits in
// zeroed for B's next byte. Outside a run, a block of A's bytes without a 255 changes none of
// B's and leaves its last byte as the one before the next.
void digfix(EffectState& e, Window& a, Window& b) {
    const uint8_t* const next = a.p;
    const uint8_t* const in = b.in;
    uint8_t* const out = b.p;
    const int32_t n = b.forward + 1;
    FilterState& s = e.own<FilterState>();
    int prev = s.prev;
    bool inrun = s.inrun, zeroed = s.zeroed;
    for (int32_t i = 0; i < n; ++i) {
        if (!inrun && !zeroed) {
            int32_t clear = i;
            while (clear + kLanes <= n && !any255(next + clear)) clear += kLanes;
            if (clear > i) {
                if (out != in) std::memcpy(out + i, in + i, size_t(clear - i));
                prev = next[clear - 1];
                i = clear - 1;
                continue;
            }
        }
        const uint8_t x = next[i];
        bool zero = zeroed;
        if (x == 255 && prev < 128) {
            zero = zero || !inrun;
            inrun = zeroed = true;
        } else {
            zeroed = inrun;
            inrun = false;
            prev = x;
        }
        out[i] = zero ? 0 : in[i];
    }
    s.prev = int16_t(prev);
    s.inrun = inrun;
    s.zeroed = zeroed;
    a.advance = b.advance = n;
}

// The last byte A's steps reached has no step after it to carry its own zero to B.
void digfixlast(EffectState& e) {
    if (!e.own<FilterState>().zeroed) return;
    int32_t remaining;
    if (uint8_t* p = chunkaccess(1, e.sample, e.B.pos, &remaining, Access::Write)) *p = 0;
}

// B walks the range from its start and A one byte ahead of it. A whole sample that ends on a
// chunk's edge has no byte past its end for A to reach.
Setup digfixsetup(EffectState& e) {
    const int32_t size = store.SampleTable[e.sample].Size;
    e.A.first = e.start + 1;
    if (e.end == size && size > 0 && size % kChunkBytes == 0) e.A.last = size - 1;
    e.A.readonly = true;
    e.B.dir = 1;
    return Setup::Go;
}

}  // namespace

const EffectUnit kAmigaPc{kCmdAmigaPc, nullptr, signflip, nullptr, Writes::Whole};
const EffectUnit kBoostHigh{kCmdBoostHigh, nullptr, boost, nullptr, Writes::Whole};
const EffectUnit kHighPass{kCmdHighPass, nullptr, highpass, nullptr, Writes::Whole};
const EffectUnit kLowPass{kCmdLowPass, nullptr, lowpass, nullptr, Writes::Whole};
const EffectUnit kDigFix{kCmdDigFix, digfixsetup, digfix, digfixlast, Writes::Ahead};
