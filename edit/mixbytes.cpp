// A volume goes in as its whole hundreds and the rest: a byte's swing v (-128..127) times each
// part stays within 16 bits, and v x whole + v x part / 100 is v x volume / 100 truncated, as
// the plain sum gives it (both parts take v's sign). The words take t / 100 for |t| below 2^14
// as (t x 5243) >> 19, one more for a negative t, and the signed pack to bytes holds each sum
// to -128..127.
#include "edit/mixbytes.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#define KORVANTE_MIX_WORDS 1
#endif

namespace {

struct Share {
    int16_t whole = 0, part = 0;
    explicit Share(int volume)
        : whole(int16_t(std::clamp(volume, 0, kMostMixVolume) / 100)),
          part(int16_t(std::clamp(volume, 0, kMostMixVolume) % 100)) {}
    int16_t of(int16_t v) const { return int16_t(v * whole + int16_t(v * part) / 100); }
};

// The sum of the shares stays within 16 bits before it is held to a byte.
void mixplain(uint8_t* s, const uint8_t* c, int32_t n, Share own, Share paste) {
    for (int32_t i = 0; i < n; ++i) {
        const int16_t y = int16_t(own.of(int16_t(s[i] - 128)) + paste.of(int16_t(c[i] - 128)));
        s[i] = uint8_t(std::clamp<int16_t>(y, -128, 127) + 128);
    }
}

#if KORVANTE_MIX_WORDS
constexpr int16_t kHundredth = 5243;
constexpr int kHundredthShift = 3;  // past the 16 the high half drops
constexpr int kSignShift = 15;

struct Sse2 {
    using V = __m128i;
    static constexpr int32_t kBytes = 16;
    static V load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void store(uint8_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
    static V words(int16_t w) { return _mm_set1_epi16(w); }
    static V zero() { return _mm_setzero_si128(); }
    static V low(V a, V b) { return _mm_unpacklo_epi8(a, b); }
    static V high(V a, V b) { return _mm_unpackhi_epi8(a, b); }
    static V add(V a, V b) { return _mm_add_epi16(a, b); }
    static V sub(V a, V b) { return _mm_sub_epi16(a, b); }
    static V mullo(V a, V b) { return _mm_mullo_epi16(a, b); }
    static V mulhi(V a, V b) { return _mm_mulhi_epi16(a, b); }
    template <int k>
    static V shift(V a) {
        return _mm_srai_epi16(a, k);
    }
    static V pack(V a, V b) { return _mm_packs_epi16(a, b); }
    static V flip(V a) { return _mm_xor_si128(a, _mm_set1_epi8(char(0x80))); }
};

#pragma GCC push_options
#pragma GCC target("avx2")
// Unpacking and packing both work within each 128-bit half, so a pack of the two unpacked
// halves puts every byte back in its place.
struct Avx2 {
    using V = __m256i;
    static constexpr int32_t kBytes = 32;
    static V load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static void store(uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
    static V words(int16_t w) { return _mm256_set1_epi16(w); }
    static V zero() { return _mm256_setzero_si256(); }
    static V low(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
    static V high(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
    static V add(V a, V b) { return _mm256_add_epi16(a, b); }
    static V sub(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V mullo(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V mulhi(V a, V b) { return _mm256_mulhi_epi16(a, b); }
    template <int k>
    static V shift(V a) {
        return _mm256_srai_epi16(a, k);
    }
    static V pack(V a, V b) { return _mm256_packs_epi16(a, b); }
    static V flip(V a) { return _mm256_xor_si256(a, _mm256_set1_epi8(char(0x80))); }
};
#pragma GCC pop_options

// The loop of either kind of word, inlined into a function of the words' own code: no vector
// crosses a call, whatever the compiler says of the calling convention for one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
template <typename O>
__attribute__((always_inline)) inline void shareof(typename O::V& v, Share k) {
    const auto t = O::mullo(v, O::words(k.part));
    const auto q = O::template shift<kHundredthShift>(O::mulhi(t, O::words(kHundredth)));
    v = O::add(O::mullo(v, O::words(k.whole)), O::sub(q, O::template shift<kSignShift>(t)));
}

// The words' bytes of n; returns how many it mixed, the rest being fewer than a word.
template <typename O>
__attribute__((always_inline)) inline int32_t mixwordsof(uint8_t* s, const uint8_t* c, int32_t n, Share own,
                                                         Share paste) {
    const auto zero = O::zero(), mid = O::words(128);
    int32_t i = 0;
    for (; n - i >= O::kBytes; i += O::kBytes) {
        const auto x = O::load(s + i), y = O::load(c + i);
        auto xl = O::sub(O::low(x, zero), mid), yl = O::sub(O::low(y, zero), mid);
        auto xh = O::sub(O::high(x, zero), mid), yh = O::sub(O::high(y, zero), mid);
        shareof<O>(xl, own);
        shareof<O>(yl, paste);
        shareof<O>(xh, own);
        shareof<O>(yh, paste);
        O::store(s + i, O::flip(O::pack(O::add(xl, yl), O::add(xh, yh))));
    }
    return i;
}
#pragma GCC diagnostic pop

int32_t mixsse2(uint8_t* s, const uint8_t* c, int32_t n, Share own, Share paste) {
    return mixwordsof<Sse2>(s, c, n, own, paste);
}
__attribute__((target("avx2"))) int32_t mixavx2(uint8_t* s, const uint8_t* c, int32_t n, Share own, Share paste) {
    return mixwordsof<Avx2>(s, c, n, own, paste);
}

MixWords best() {
    __builtin_cpu_init();  // for the start, which may come before the CPU's figures are read
    return __builtin_cpu_supports("avx2") ? MixWords::Avx2 : MixWords::Sse2;
}
#else
MixWords best() { return MixWords::Plain; }
#endif

MixWords inuse = best();

}  // namespace

void mixbytes(uint8_t* s, const uint8_t* c, int32_t n, int own, int paste) {
    const Share o{own}, p{paste};
    int32_t done = 0;
#if KORVANTE_MIX_WORDS
    if (inuse == MixWords::Avx2) done = mixavx2(s, c, n, o, p);
    if (inuse == MixWords::Sse2) done = mixsse2(s, c, n, o, p);
#endif
    mixplain(s + done, c + done, n - done, o, p);
}

MixWords mixwords(MixWords wanted) {
    inuse = std::min(wanted, best());
    return inuse;
}
