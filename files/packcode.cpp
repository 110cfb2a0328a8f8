#include "files/packcode.h"

#include <algorithm>
#include <array>
#include <cstddef>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int16_t kSteps[16] = {0, 1, 2, 4, 8, 14, 24, 45, 0, -1, -2, -4, -8, -14, -24, -45};
constexpr int kCodeBits = 4, kLowCode = 15, kDownCode = 8;

uint8_t clamped(int16_t running) { return uint8_t(std::clamp<int16_t>(running, 0, 255)); }

// The plain loop: code by code (the running value in a local, which the bytes written cannot alias).
void unpackplain(const uint8_t* packed, int32_t first, int32_t count, uint8_t* out, int16_t& running) {
    int16_t value = running;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t at = first + i;
        const int code = (at % 2 ? packed[at / 2] >> kCodeBits : packed[at / 2]) & kLowCode;
        value = int16_t(value + kSteps[code]);
        out[i] = clamped(value);
    }
    running = value;
}

bool allowed = true;

#if defined(__x86_64__)
// The program is built for the base instruction set: only this function uses SSE4.1, and it
// runs only where the CPU has it.
#define PACK_WORDS __attribute__((target("sse4.1")))

constexpr int32_t kWordBytes = 16;  // file bytes a word decodes: 32 samples

// The running value after each byte's second code is a running sum of the bytes' steps: each
// 16-bit lane adds the lanes below it in three shifts, and the lanes take the sum so far from
// the top lane of the last word. The value after a byte's first code is that less its second
// step, and the narrowing to bytes clamps to 0..255 as the code does.
PACK_WORDS int32_t unpackwords(const uint8_t* packed, int32_t bytes, uint8_t* out, int16_t& running) {
    const __m128i steps = _mm_setr_epi8(0, 1, 2, 4, 8, 14, 24, 45, 0, -1, -2, -4, -8, -14, -24, -45);
    const __m128i nibble = _mm_set1_epi8(kLowCode);
    const __m128i top = _mm_set1_epi16(0x0F0E);  // the bytes of lane 7 in every lane
    __m128i sum = _mm_set1_epi16(running);
    int32_t k = 0;
    for (; k + kWordBytes <= bytes; k += kWordBytes) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(packed + k));
        const __m128i low = _mm_shuffle_epi8(steps, _mm_and_si128(v, nibble));
        const __m128i high = _mm_shuffle_epi8(steps, _mm_and_si128(_mm_srli_epi16(v, kCodeBits), nibble));
        const __m128i both = _mm_add_epi8(low, high);  // within -90..90
        __m128i s0 = _mm_cvtepi8_epi16(both), s1 = _mm_cvtepi8_epi16(_mm_srli_si128(both, 8));
        s0 = _mm_add_epi16(s0, _mm_slli_si128(s0, 2));
        s1 = _mm_add_epi16(s1, _mm_slli_si128(s1, 2));
        s0 = _mm_add_epi16(s0, _mm_slli_si128(s0, 4));
        s1 = _mm_add_epi16(s1, _mm_slli_si128(s1, 4));
        s0 = _mm_add_epi16(_mm_add_epi16(s0, _mm_slli_si128(s0, 8)), sum);
        sum = _mm_shuffle_epi8(s0, top);
        s1 = _mm_add_epi16(_mm_add_epi16(s1, _mm_slli_si128(s1, 8)), sum);
        sum = _mm_shuffle_epi8(s1, top);
        const __m128i f0 = _mm_sub_epi16(s0, _mm_cvtepi8_epi16(high));
        const __m128i f1 = _mm_sub_epi16(s1, _mm_cvtepi8_epi16(_mm_srli_si128(high, 8)));
        const __m128i firsts = _mm_packus_epi16(f0, f1), seconds = _mm_packus_epi16(s0, s1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k), _mm_unpacklo_epi8(firsts, seconds));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k + kWordBytes), _mm_unpackhi_epi8(firsts, seconds));
    }
    running = int16_t(_mm_extract_epi16(sum, 0));
    return k;
}

bool cpuhaswords() { return __builtin_cpu_supports("sse4.1"); }
#else
int32_t unpackwords(const uint8_t*, int32_t, uint8_t*, int16_t&) { return 0; }
bool cpuhaswords() { return false; }
#endif

bool usewords() { return allowed && cpuhaswords(); }

// The encoder's tables go by e, the running value less the byte: a step overshoots a byte by at
// most 45 - 25 = 20, so the running value stays within -20..275 and e within +-kReach.
constexpr int kReach = 255 + 20;

// The code for e: the index of the smallest step at least |e| (7, the largest, when none is),
// marked as a step down when the running value lies above the byte.
constexpr uint8_t codefor(int e) {
    const int m = e < 0 ? -e : e;
    const int k = (m > 0) + (m > 1) + (m > 2) + (m > 4) + (m > 8) + (m > 14) + (m > 24);
    return uint8_t(k + (e > 0 ? kDownCode : 0));
}

// For each e: e after the byte's step, and the code.
struct Coding {
    std::array<int16_t, 2 * kReach + 1> after{};
    std::array<uint8_t, 2 * kReach + 1> code{};
};
constexpr Coding kCoding = [] {
    Coding c;
    for (int e = -kReach; e <= kReach; ++e) {
        c.code[size_t(e + kReach)] = codefor(e);
        c.after[size_t(e + kReach)] = int16_t(e + kSteps[codefor(e)]);
    }
    return c;
}();

// One byte's code, with r, the running value, going on to the value after it. The tables are
// reached from their middles by a whole register, so that the chain's step takes no widening.
inline uint8_t encodebyte(intptr_t& r, uint8_t b) {
    const intptr_t x = r - b;
    r = b + intptr_t(kCoding.after.data()[kReach + x]);
    return kCoding.code.data()[kReach + x];
}

// The file byte of two samples' codes.
inline uint8_t encodepair(intptr_t& r, const uint8_t* in) {
    const uint8_t low = encodebyte(r, in[0]);
    return uint8_t(low | encodebyte(r, in[1]) << kCodeBits);
}

// The encoder's chain, one byte after another, is as long as a subtraction, a table lookup and
// an add a byte. A block runs as four chains side by side (as many as keep their running values
// in registers): a lane after the first starts from the byte before it as its guess of the
// running value, and once the lanes are through, each in turn goes on from where the lane
// before it truly ended, beside its guessed chain, until the two meet (and go on as one), which
// for most sound comes within a few bytes.
constexpr int32_t kLaneBytes = 4096;
constexpr int32_t kLanesBlock = 4 * kLaneBytes;

// The n bytes' codes into out, one chain; returns the running value after them.
intptr_t chaincodes(const uint8_t* in, int32_t n, uint8_t* out, intptr_t r) {
    for (int32_t i = 0; i + 1 < n; i += 2) out[i / 2] = encodepair(r, in + i);
    if (n % 2) out[n / 2] = encodebyte(r, in[n - 1]);
    return r;
}

// The same for kLanesBlock bytes, in lanes.
intptr_t lanecodes(const uint8_t* in, uint8_t* out, intptr_t r) {
    constexpr int32_t l1 = kLaneBytes, l2 = 2 * kLaneBytes, l3 = 3 * kLaneBytes;
    intptr_t r1 = in[l1 - 1], r2 = in[l2 - 1], r3 = in[l3 - 1];
    const intptr_t guesses[] = {r1, r2, r3};
    for (int32_t t = 0; t < kLaneBytes; t += 2) {
        out[t / 2] = encodepair(r, in + t);
        out[(l1 + t) / 2] = encodepair(r1, in + l1 + t);
        out[(l2 + t) / 2] = encodepair(r2, in + l2 + t);
        out[(l3 + t) / 2] = encodepair(r3, in + l3 + t);
    }
    const intptr_t ends[] = {r1, r2, r3};
    for (int j = 0; j < 3; ++j) {
        const int32_t start = (j + 1) * kLaneBytes;
        intptr_t guessed = guesses[j];
        for (int32_t i = start; i < start + kLaneBytes && r != guessed; i += 2) {
            encodepair(guessed, in + i);
            out[i / 2] = encodepair(r, in + i);
        }
        if (r == guessed) r = ends[j];
    }
    return r;
}

}  // namespace

void unpackcodes(const uint8_t* packed, int32_t first, int32_t count, uint8_t* out, int16_t& running) {
    if (count > 0 && first % 2) {
        unpackplain(packed, first, 1, out, running);
        ++first, ++out, --count;
    }
    if (usewords()) {
        const int32_t done = 2 * unpackwords(packed + first / 2, count / 2, out, running);
        first += done, out += done, count -= done;
    }
    unpackplain(packed, first, count, out, running);
}

void packcodes(const uint8_t* in, int32_t n, uint8_t* out, int16_t& running) {
    intptr_t r = running;
    int32_t at = 0;
    for (; at + kLanesBlock <= n; at += kLanesBlock) r = lanecodes(in + at, out + at / 2, r);
    running = int16_t(chaincodes(in + at, n - at, out + at / 2, r));
}

bool allowpackwords(bool allow) {
    allowed = allow;
    return usewords();
}
