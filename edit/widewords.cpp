#include "edit/widewords.h"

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
