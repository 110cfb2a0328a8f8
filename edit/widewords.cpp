#include "edit/widewords.h"

#include "edit/ringtaps.h"

// Only x86 has these words; elsewhere the walks' own loops serve.
#if defined(__x86_64__)
#include <immintrin.h>

namespace {

constexpr int32_t kMapWord = 64;         // bytes a word maps or averages
constexpr int32_t kDifferenceWord = 32;  // bytes a word filters, in 16 bits each

// The program is built for the base instruction set: only these functions use the words, and
// they run only once widewords() has found them.
#define WIDE_WORDS __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// The table's four quarters in four words; each byte picks from the low two or the high two
// by its top bit.
WIDE_WORDS int32_t lookupwords(const uint8_t* in, uint8_t* out, int32_t n, const uint8_t (&map)[256]) {
    const __m512i q0 = _mm512_loadu_si512(map), q1 = _mm512_loadu_si512(map + 64);
    const __m512i q2 = _mm512_loadu_si512(map + 128), q3 = _mm512_loadu_si512(map + 192);
    int32_t i = 0;
    for (; i + kMapWord <= n; i += kMapWord) {
        const __m512i x = _mm512_loadu_si512(in + i);
        const __m512i low = _mm512_permutex2var_epi8(q0, x, q1), high = _mm512_permutex2var_epi8(q2, x, q3);
        _mm512_storeu_si512(out + i, _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), low, high));
    }
    return i;
}

WIDE_WORDS __m512i widened(const uint8_t* at) {
    return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)));
}

// in - weight x in[-1] + in[-2] + 128 (weight - 1), the centred form's sum, stays within
// -510..638 in 16 bits; below 0 it is 0, and the narrowing saturates above 255 (in its masked
// form: GCC 12's own header for the plain one warns of an uninitialised value).
WIDE_WORDS int32_t differencewords(const uint8_t* in, uint8_t* out, int32_t n, int weight) {
    const __m512i bias = _mm512_set1_epi16(int16_t(128 * (weight - 1))), w = _mm512_set1_epi16(int16_t(weight));
    const __m512i zero = _mm512_setzero_si512();
    int32_t i = n;
    for (; i - kDifferenceWord >= 2; i -= kDifferenceWord) {
        const uint8_t* const at = in + i - kDifferenceWord;
        const __m512i sum = _mm512_add_epi16(_mm512_add_epi16(widened(at), widened(at - 2)), bias);
        const __m512i v = _mm512_max_epi16(_mm512_sub_epi16(sum, _mm512_mullo_epi16(widened(at - 1), w)), zero);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i - kDifferenceWord),
                            _mm512_maskz_cvtusepi16_epi8(~__mmask32(0), v));
    }
    return i;
}

// The mean rounded down is the rounded-up mean of the byte instructions less the lost half.
WIDE_WORDS int32_t meanwords(const uint8_t* in, uint8_t* out, int32_t n) {
    const __m512i one = _mm512_set1_epi8(1);
    int32_t i = n;
    for (; i - kMapWord >= 2; i -= kMapWord) {
        const __m512i x = _mm512_loadu_si512(in + i - kMapWord), x1 = _mm512_loadu_si512(in + i - kMapWord - 1);
        const __m512i half = _mm512_and_si512(_mm512_xor_si512(x, x1), one);
        _mm512_storeu_si512(out + i - kMapWord, _mm512_sub_epi8(_mm512_avg_epu8(x, x1), half));
    }
    return i;
}

// A sum of a byte and its taps halved, less the centre (at least 0), in 16 bits; the packing
// holds it to 255.
WIDE_WORDS __m512i halved(__m512i sum, __m512i centre) { return _mm512_subs_epu16(_mm512_srli_epi16(sum, 1), centre); }

// Over a word, a read point's slot moves on by (phase's low byte + j step) >> 8 at lane j, at
// most 63 slots, while the write slot moves on by j: the delay grows by j less that, and the lanes
// read the 64 bytes from where lane 0 reads, permuted. Where the delay passes 255 it wraps round
// to the newest bytes, which lie in the word's own input. The sums go in 16 bits in the order
// that unpacking a word's bytes gives and packing undoes: each 128-bit lane's low eight bytes in
// one word, its high eight in another. The words go from the top down, each read whole before it
// is written.
WIDE_WORDS int32_t sweepwordsof(const uint8_t* x, uint8_t* out, int32_t first, int32_t last, uint8_t at,
                                const uint16_t (&phase)[3], const uint16_t (&steps)[3]) {
    constexpr int32_t kQuarter = 16, kHalfQuarter = 8;
    uint8_t lanes[kMapWord];
    uint16_t lowlanes[kMapWord / 2], highlanes[kMapWord / 2];
    for (int32_t j = 0; j < kMapWord; ++j) {
        lanes[j] = uint8_t(j);
        const int32_t quarter = j / kQuarter, within = j % kQuarter;
        (within < kHalfQuarter ? lowlanes : highlanes)[quarter * kHalfQuarter + within % kHalfQuarter] = uint16_t(j);
    }
    const __m512i lane = _mm512_loadu_si512(lanes);
    __m512i movedlow[3], movedhigh[3];
    for (int k = 0; k < 3; ++k) {
        const __m512i step = _mm512_set1_epi16(int16_t(steps[k]));
        movedlow[k] = _mm512_mullo_epi16(_mm512_loadu_si512(lowlanes), step);
        movedhigh[k] = _mm512_mullo_epi16(_mm512_loadu_si512(highlanes), step);
    }
    const __m512i centre = _mm512_set1_epi16(128), zero = _mm512_setzero_si512();
    const __mmask64 all = ~__mmask64(0);
    int32_t j = last;
    for (; j - kMapWord >= first; j -= kMapWord) {
        const int32_t word = j - kMapWord;
        const __m512i in = _mm512_loadu_si512(x + word);
        __m512i sumlow = _mm512_unpacklo_epi8(in, zero), sumhigh = _mm512_unpackhi_epi8(in, zero);
        for (int k = 0; k < 3; ++k) {
            const uint16_t p = uint16_t(phase[k] + uint32_t(word) * steps[k]);
            const uint8_t delay = uint8_t(uint8_t(at + word) - (p >> 8));
            const __m512i fraction = _mm512_set1_epi16(int16_t(p & 0xff));
            const __m512i slots = _mm512_packus_epi16(_mm512_srli_epi16(_mm512_add_epi16(movedlow[k], fraction), 8),
                                                      _mm512_srli_epi16(_mm512_add_epi16(movedhigh[k], fraction), 8));
            __m512i tap = _mm512_maskz_permutexvar_epi8(all, slots, _mm512_loadu_si512(x + word - delay));
            if (delay + kMapWord - 1 >= kRingBytes) {
                const uint8_t unwrap = uint8_t(kRingBytes - delay);
                const __mmask64 wrapped = _mm512_cmpge_epu8_mask(_mm512_sub_epi8(lane, slots),
                                                                 _mm512_set1_epi8(char(unwrap)));
                tap = _mm512_mask_permutexvar_epi8(tap, wrapped, _mm512_add_epi8(slots, _mm512_set1_epi8(char(unwrap))),
                                                   in);
            }
            sumlow = _mm512_add_epi16(sumlow, _mm512_unpacklo_epi8(tap, zero));
            sumhigh = _mm512_add_epi16(sumhigh, _mm512_unpackhi_epi8(tap, zero));
        }
        _mm512_storeu_si512(out + word, _mm512_packus_epi16(halved(sumlow, centre), halved(sumhigh, centre)));
    }
    return j;
}

// Reverb's byte and taps in 16 bits, as Flanging's words sum theirs; from the top down, each
// word read whole before it is written.
WIDE_WORDS int32_t reverbwordsof(const uint8_t* x, uint8_t* out, int32_t first, int32_t last,
                                 const int32_t (&back)[3]) {
    const __m512i centre = _mm512_set1_epi16(128), zero = _mm512_setzero_si512();
    int32_t j = last;
    for (; j - kMapWord >= first; j -= kMapWord) {
        const int32_t word = j - kMapWord;
        const __m512i in = _mm512_loadu_si512(x + word);
        __m512i sumlow = _mm512_unpacklo_epi8(in, zero), sumhigh = _mm512_unpackhi_epi8(in, zero);
        for (int32_t b : back) {
            const __m512i tap = _mm512_loadu_si512(x + word - b);
            sumlow = _mm512_add_epi16(sumlow, _mm512_unpacklo_epi8(tap, zero));
            sumhigh = _mm512_add_epi16(sumhigh, _mm512_unpackhi_epi8(tap, zero));
        }
        _mm512_storeu_si512(out + word, _mm512_packus_epi16(halved(sumlow, centre), halved(sumhigh, centre)));
    }
    return j;
}

bool cpuhaswords() {
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
}

}  // namespace
#else
namespace {

bool cpuhaswords() { return false; }
int32_t lookupwords(const uint8_t*, uint8_t*, int32_t, const uint8_t (&)[256]) { return 0; }
int32_t differencewords(const uint8_t*, uint8_t*, int32_t n, int) { return n; }
int32_t meanwords(const uint8_t*, uint8_t*, int32_t n) { return n; }
int32_t reverbwordsof(const uint8_t*, uint8_t*, int32_t, int32_t last, const int32_t (&)[3]) { return last; }
int32_t sweepwordsof(const uint8_t*, uint8_t*, int32_t, int32_t last, uint8_t, const uint16_t (&)[3],
                     const uint16_t (&)[3]) {
    return last;
}

}  // namespace
#endif

namespace {
bool allowed = true;
}

bool widewords() {
    static const bool has = cpuhaswords();
    return has && allowed;
}

bool allowwidewords(bool allow) {
    allowed = allow;
    return widewords();
}

void lookupbytes(const uint8_t* in, uint8_t* out, int32_t n, const uint8_t (&map)[256]) {
    int32_t i = widewords() ? lookupwords(in, out, n, map) : 0;
    for (; i < n; ++i) out[i] = map[in[i]];
}

int32_t differencebytes(const uint8_t* in, uint8_t* out, int32_t n, int weight) {
    return widewords() ? differencewords(in, out, n, weight) : n;
}

int32_t meanbytes(const uint8_t* in, uint8_t* out, int32_t n) { return widewords() ? meanwords(in, out, n) : n; }

int32_t sweepwords(const uint8_t* x, uint8_t* out, int32_t first, int32_t last, uint8_t at, const uint16_t (&phase)[3],
                   const uint16_t (&steps)[3]) {
    return widewords() ? sweepwordsof(x, out, first, last, at, phase, steps) : last;
}

int32_t reverbwords(const uint8_t* x, uint8_t* out, int32_t first, int32_t last, const int32_t (&back)[3]) {
    return widewords() ? reverbwordsof(x, out, first, last, back) : last;
}
