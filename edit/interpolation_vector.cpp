// The interpolating walks' blocks in AVX2 and AVX-512 code, for CPUs that have it (checked at
// run time, so the program still runs on those without). In AVX2 a block's outputs come in
// groups of eight, each group's source bytes within 16 that one byte shuffle picks from; in
// AVX-512 all 32 come from 64 bytes that one permute picks from. The weights go in 16-bit lanes
// and the arithmetic stays exactly mixed()'s. Steps of more than two bytes gather their bytes
// instead, eight outputs at a time.
#include "edit/interpolation_blocks.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// The kernels are AVX2 and AVX-512 code, which run only where the check of the CPU has passed;
// the calls into them from the check on are plain code.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace {

constexpr int32_t kGroup = 8;
constexpr int32_t kWindow = 16;  // the bytes one shuffle picks from

// Per output j of a block: (j x step) mod 65536, which the block's fraction f turns into the
// output's weight, and (j x step) div 65536 + 1, which with the carry of f gives its byte.
struct Pattern {
    alignas(32) uint16_t rest[kBlock];
    alignas(32) uint16_t above[kBlock];
    Pattern(uint32_t step, bool backward) {
        for (int32_t k = 0; k < kBlock; ++k) {
            // Backward, slot k of the block (from B's lowest byte up) is output 31 - k.
            const uint32_t at = uint32_t(backward ? kBlock - 1 - k : k) * step;
            rest[k] = uint16_t(at & (kWhole - 1));
            above[k] = uint16_t((at >> 16) + 1);
        }
    }
};

__m256i loaded(const uint16_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }
__m128i loaded16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// A group's picks as shuffle controls: its byte's index in each 16-bit lane, the lane's high
// byte left zero.
__m256i control(__m256i index) { return _mm256_or_si256(index, _mm256_set1_epi16(int16_t(0x8000))); }

// Each output's weight, and the whole bytes it lies past its block's point: its pattern's and
// the carry of the block's fraction f (where f + rest wraps below f).
struct Weighed {
    __m256i weight, whole;
};
Weighed weighed(__m256i fraction, __m256i rest, __m256i above) {
    const __m256i w = _mm256_add_epi16(fraction, rest);
    const __m256i nocarry = _mm256_cmpeq_epi16(_mm256_max_epu16(w, fraction), w);
    return Weighed{w, _mm256_add_epi16(above, nocarry)};
}

// mixed(base, other, w) in 16-bit lanes: the product's high half takes w as signed, which a
// weight of 32768 or more offsets by 65536 x (other - base), that is by other - base.
__m256i mixedlanes(__m256i base, __m256i other, __m256i w) {
    const __m256i d = _mm256_sub_epi16(other, base);
    const __m256i high = _mm256_add_epi16(_mm256_mulhi_epi16(d, w), _mm256_and_si256(d, _mm256_srai_epi16(w, 15)));
    return _mm256_add_epi16(base, high);
}

// Two groups' bytes, one per 128-bit half.
__m256i windows(const uint8_t* low, const uint8_t* high) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(loaded16(low)), loaded16(high), 1);
}

// Two halves of 16 outputs in 16-bit lanes as 32 bytes in order (the pack interleaves halves).
__m256i packed(__m256i first, __m256i second) {
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8);
}

// (x + y) / 2 rounded down per byte: the rounded-up mean less the odd bit.
__m256i meandown(__m256i x, __m256i y) {
    return _mm256_sub_epi8(_mm256_avg_epu8(x, y), _mm256_and_si256(_mm256_xor_si256(x, y), _mm256_set1_epi8(1)));
}
__m128i meandown(__m128i x, __m128i y) {
    return _mm_sub_epi8(_mm_avg_epu8(x, y), _mm_and_si128(_mm_xor_si128(x, y), _mm_set1_epi8(1)));
}

// Whether a forward block fits: B's window holds its outputs, and A's both the bytes it reads
// (up to past bytes beyond the point reach on from the block's) and the byte before the next
// block's point, which the walk reads next.
bool forwardfits(const BlockRun& r, const WalkPoint& w, uint32_t step, uint32_t reach, int32_t past) {
    const uint32_t next = w.f + uint32_t(kBlock) * step;
    return w.ib + kBlock - 1 <= r.endb && w.ia + int32_t((w.f + reach) >> 16) + past <= r.enda &&
           w.ia + int32_t(next >> 16) - 1 <= r.enda;
}

// The next block's point: 32 steps on.
void stepped(WalkPoint& w, uint32_t blockstep, int32_t dir) {
    const uint32_t next = w.f + blockstep;
    w.ia += dir * int32_t(next >> 16);
    w.f = next & (kWhole - 1);
    w.ib += dir * kBlock;
}

// A forward block's outputs written at B's index (where the walk averages, each the mean of
// itself and the byte there), and the point 32 steps on.
void forwardstored(const BlockRun& r, WalkPoint& w, __m256i out, uint32_t step) {
    uint8_t* const to = r.dst + w.ib;
    if (r.averaging) out = meandown(out, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.dstin + w.ib)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), out);
    stepped(w, uint32_t(kBlock) * step, 1);
}

// Steps from 1 up to 2: a group of 8 outputs spans at most 15 source bytes and the one above.
WalkPoint forwardshuffled(const BlockRun r, WalkPoint w) {
    const uint32_t step = uint32_t(r.whole) << 16 | r.fraction;
    const Pattern pattern(step, false);
    const __m256i rest0 = loaded(pattern.rest), rest1 = loaded(pattern.rest + 16);
    const __m256i above0 = loaded(pattern.above), above1 = loaded(pattern.above + 16);
    // Each half's first lane to all its lanes: the group's bytes from the first one's.
    const __m256i first = _mm256_set1_epi16(0x0100);
    const __m256i one = _mm256_set1_epi16(1);
    // The last group's window ends 14 bytes past its first byte, which lies this far past the
    // block's point.
    const uint32_t lastgroup = uint32_t(kBlock - kGroup) * step;
    while (forwardfits(r, w, step, lastgroup, kWindow - 2)) {
        const uint8_t* const from = r.src + w.ia - 1;
        const __m256i fraction = _mm256_set1_epi16(int16_t(w.f));
        auto half = [&](__m256i rest, __m256i above, uint32_t group) {
            const Weighed o = weighed(fraction, rest, above);
            const __m256i index = _mm256_sub_epi16(o.whole, _mm256_shuffle_epi8(o.whole, first));
            const __m256i base = control(index), other = _mm256_add_epi16(base, one);
            const __m256i bytes = windows(from + ((w.f + group * kGroup * step) >> 16),
                                          from + ((w.f + (group + 1) * kGroup * step) >> 16));
            return mixedlanes(_mm256_shuffle_epi8(bytes, base), _mm256_shuffle_epi8(bytes, other), o.weight);
        };
        forwardstored(r, w, packed(half(rest0, above0, 0), half(rest1, above1, 2)), step);
    }
    return w;
}

// Steps of more than 2: each output's two bytes gathered as the low half of 32 bits.
WalkPoint forwardgathered(const BlockRun r, WalkPoint w) {
    const uint32_t step = uint32_t(r.whole) << 16 | r.fraction;
    __m256i offset[kBlock / kGroup];
    for (int32_t g = 0; g < kBlock / kGroup; ++g) {
        const auto at = [&](int32_t k) { return int32_t(uint32_t(g * kGroup + k) * step); };
        offset[g] = _mm256_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
    }
    const __m256i low16 = _mm256_set1_epi32(int32_t(kWhole - 1)), low8 = _mm256_set1_epi32(255);
    // The pack interleaves groups of four outputs: this puts them back in order.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    // The last output reads its 32 bits from the byte before its point up.
    while (forwardfits(r, w, step, uint32_t(kBlock - 1) * step, 2)) {
        const int* const from = reinterpret_cast<const int*>(r.src + w.ia - 1);
        const __m256i fraction = _mm256_set1_epi32(int32_t(w.f));
        __m256i out[kBlock / kGroup];
        for (int32_t g = 0; g < kBlock / kGroup; ++g) {
            const __m256i at = _mm256_add_epi32(fraction, offset[g]);
            const __m256i pair = _mm256_i32gather_epi32(from, _mm256_srli_epi32(at, 16), 1);
            const __m256i base = _mm256_and_si256(pair, low8);
            const __m256i d = _mm256_sub_epi32(_mm256_and_si256(_mm256_srli_epi32(pair, 8), low8), base);
            const __m256i weight = _mm256_and_si256(at, low16);
            out[g] = _mm256_add_epi32(base, _mm256_srai_epi32(_mm256_mullo_epi32(d, weight), 16));
        }
        const __m256i words = _mm256_packus_epi16(_mm256_packs_epi32(out[0], out[1]),
                                                  _mm256_packs_epi32(out[2], out[3]));
        forwardstored(r, w, _mm256_permutevar8x32_epi32(words, order), step);
    }
    return w;
}

// B's slot k (from its lowest byte up) is output 31 - k, whose point lies hi = (f + (31 - k) x
// fraction) div 65536 bytes below the byte above ia: base byte ia + 1 - hi, other the one
// below. A group's 8 points span at most 7 bytes, so its window ends on the base byte of its
// highest slot, the group's last lane.
WalkPoint backwardshuffled(const BlockRun r, WalkPoint w) {
    const Pattern pattern(r.fraction, true);
    const __m256i rest0 = loaded(pattern.rest), rest1 = loaded(pattern.rest + 16);
    const __m256i above0 = loaded(pattern.above), above1 = loaded(pattern.above + 16);
    const __m256i last = _mm256_set1_epi16(0x0F0E);  // each half's last lane to all its lanes
    const __m256i top = _mm256_set1_epi16(kWindow - 2), one = _mm256_set1_epi16(1);
    // hi of the highest slot in group g: output 24 - 8g.
    const auto highest = [&](uint32_t f, int32_t g) {
        return int32_t((f + uint32_t(kBlock - kGroup * (g + 1)) * r.fraction) >> 16);
    };
    while (w.ib - (kBlock - 1) >= r.endb && w.ia - highest(w.f, 0) - (kWindow - 2) >= r.enda &&
           r.lead + w.ib - w.ia > kBlock) {
        const __m256i fraction = _mm256_set1_epi16(int16_t(w.f));
        auto half = [&](__m256i rest, __m256i above, int32_t group) {
            const Weighed o = weighed(fraction, rest, above);
            // The other byte's index in the window: its slot's hi below the group's last, from 14.
            const __m256i index = _mm256_add_epi16(_mm256_sub_epi16(_mm256_shuffle_epi8(o.whole, last), o.whole), top);
            const __m256i other = control(index), base = _mm256_add_epi16(other, one);
            const uint8_t* const low = r.src + w.ia - (kWindow - 2);
            const __m256i bytes = windows(low - highest(w.f, group), low - highest(w.f, group + 1));
            return mixedlanes(_mm256_shuffle_epi8(bytes, base), _mm256_shuffle_epi8(bytes, other), o.weight);
        };
        const __m256i out = packed(half(rest0, above0, 0), half(rest1, above1, 2));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(r.dst + w.ib - (kBlock - 1)), out);
        stepped(w, uint32_t(kBlock) * r.fraction, -1);
    }
    return w;
}

// Half steps from a whole byte (Double): each source byte, then its mean with the one below,
// 16 source bytes and the one above to 32 outputs.
WalkPoint backwarddoubled(const BlockRun r, WalkPoint w) {
    while (w.ib - (kBlock - 1) >= r.endb && w.ia - (kBlock / 2 - 1) >= r.enda && r.lead + w.ib - w.ia > kBlock) {
        const uint8_t* const from = r.src + w.ia - (kBlock / 2 - 1);
        const __m128i below = loaded16(from), above = loaded16(from + 1);
        const __m128i mean = meandown(below, above);
        uint8_t* const to = r.dst + w.ib - (kBlock - 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(mean, above));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), _mm_unpackhi_epi8(mean, above));
        w.ia -= kBlock / 2;
        w.ib -= kBlock;
    }
    return w;
}

}  // namespace

#pragma GCC pop_options

// AVX-512 with its byte permutes: a block's 32 outputs in one register of 16-bit lanes, all
// their bytes picked from 64 at once.
#pragma GCC push_options
#pragma GCC target("avx512bw,avx512vbmi")

namespace {

constexpr int32_t kWide = 64;                        // the bytes one permute picks from
constexpr __mmask64 kLowBytes = 0x5555555555555555;  // each 16-bit lane's low byte

// Per output of a block: the weight's part of the pattern, as above, and the index among the
// block's 64 bytes of its byte where the block's fraction carries nothing.
struct WidePattern {
    alignas(64) uint16_t rest[kBlock];
    alignas(64) uint16_t index[kBlock];
};

__m512i wideloaded(const uint16_t* p) { return _mm512_load_si512(p); }

// mixed(base, other, w) for each lane's two bytes among bytes, as 32 bytes.
__m256i widemixed(__m512i bytes, __m512i base, __m512i other, __m512i w) {
    const __m512i b = _mm512_maskz_permutexvar_epi8(kLowBytes, base, bytes);
    const __m512i d = _mm512_sub_epi16(_mm512_maskz_permutexvar_epi8(kLowBytes, other, bytes), b);
    const __m512i product = _mm512_mulhi_epi16(d, w);
    // Narrowed under a full mask: GCC 12 takes the unmasked form's unset result for a read of
    // an uninitialised value.
    return _mm512_maskz_cvtepi16_epi8(
        ~__mmask32(0), _mm512_add_epi16(b, _mm512_mask_add_epi16(product, _mm512_movepi16_mask(w), product, d)));
}

// Steps from 1 up to 2: the block's 32 points span at most 63 bytes and the one above.
WalkPoint forwardpermuted(const BlockRun r, WalkPoint w) {
    const uint32_t step = uint32_t(r.whole) << 16 | r.fraction;
    WidePattern pattern;
    for (int32_t k = 0; k < kBlock; ++k) {
        const uint32_t at = uint32_t(k) * step;
        pattern.rest[k] = uint16_t(at & (kWhole - 1));
        pattern.index[k] = uint16_t(at >> 16);
    }
    const __m512i rest = wideloaded(pattern.rest), index = wideloaded(pattern.index), one = _mm512_set1_epi16(1);
    while (forwardfits(r, w, step, 0, kWide - 2)) {
        const __m512i fraction = _mm512_set1_epi16(int16_t(w.f));
        const __m512i weight = _mm512_add_epi16(fraction, rest);
        const __mmask32 carry = _mm512_cmplt_epu16_mask(weight, fraction);
        const __m512i base = _mm512_mask_add_epi16(index, carry, index, one);
        const __m512i bytes = _mm512_loadu_si512(r.src + w.ia - 1);
        forwardstored(r, w, widemixed(bytes, base, _mm512_add_epi16(base, one), weight), step);
    }
    return w;
}

// Backward, B's slot k as above: the block's 64 bytes end on the byte above ia, and slot k's
// other byte lies its hi below the top but one.
WalkPoint backwardpermuted(const BlockRun r, WalkPoint w) {
    WidePattern pattern;
    for (int32_t k = 0; k < kBlock; ++k) {
        const uint32_t at = uint32_t(kBlock - 1 - k) * r.fraction;
        pattern.rest[k] = uint16_t(at & (kWhole - 1));
        pattern.index[k] = uint16_t(kWide - 2 - int32_t(at >> 16));
    }
    const __m512i rest = wideloaded(pattern.rest), index = wideloaded(pattern.index), one = _mm512_set1_epi16(1);
    while (w.ib - (kBlock - 1) >= r.endb && w.ia - (kWide - 2) >= r.enda && r.lead + w.ib - w.ia > kBlock) {
        const __m512i fraction = _mm512_set1_epi16(int16_t(w.f));
        const __m512i weight = _mm512_add_epi16(fraction, rest);
        const __mmask32 carry = _mm512_cmplt_epu16_mask(weight, fraction);
        const __m512i other = _mm512_mask_sub_epi16(index, carry, index, one);
        const __m512i bytes = _mm512_loadu_si512(r.src + w.ia - (kWide - 2));
        const __m256i out = widemixed(bytes, _mm512_add_epi16(other, one), other, weight);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(r.dst + w.ib - (kBlock - 1)), out);
        stepped(w, uint32_t(kBlock) * r.fraction, -1);
    }
    return w;
}

}  // namespace

#pragma GCC pop_options

// The blocks of the widest code first, then those of AVX2 where its narrower reads still reach.
WalkPoint forwardvectorblocks(const BlockRun& r, WalkPoint w, BlockCode code) {
    if (r.whole == 1) return forwardshuffled(r, code == BlockCode::Avx512 ? forwardpermuted(r, w) : w);
    if (r.whole == 2 && r.fraction == 0 && w.f == 0) return w;
    return forwardgathered(r, w);
}

WalkPoint backwardvectorblocks(const BlockRun& r, WalkPoint w, BlockCode code) {
    if (r.fraction == kWhole / 2 && w.f == 0) return backwarddoubled(r, w);
    return backwardshuffled(r, code == BlockCode::Avx512 ? backwardpermuted(r, w) : w);
}

// A static initialiser asks, perhaps before the run-time library has looked at the CPU.
BlockCode cpublockcode() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi")) return BlockCode::Avx512;
    return __builtin_cpu_supports("avx2") ? BlockCode::Avx2 : BlockCode::Plain;
}

#else

BlockCode cpublockcode() { return BlockCode::Plain; }
WalkPoint forwardvectorblocks(const BlockRun&, WalkPoint w, BlockCode) { return w; }
WalkPoint backwardvectorblocks(const BlockRun&, WalkPoint w, BlockCode) { return w; }

#endif
