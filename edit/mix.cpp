#include "edit/mix.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "edit/blockruns.h"
#include "model/app.h"
#include "model/config.h"
#include "model/dialogs.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"

namespace {

// The internal mix's volumes, both in percent: an even blend, whatever the Vars panel says.
constexpr int kInternalMixVolume = 50;
// The Vars panel keeps the volumes within 0..999 percent.
constexpr int kMostVolume = 999;

// A volume in percent as its whole hundreds and the rest: a byte's swing v (-128..127) times
// each part stays within 16 bits, so that the mix runs in the CPU's 16-bit vector lanes, and
// v x whole + v x part / 100 is v x volume / 100 truncated, as the plain sum gives it (both
// parts take v's sign).
struct Share {
    int16_t whole = 0, part = 0;
    explicit Share(int volume)
        : whole(int16_t(std::clamp(volume, 0, kMostVolume) / 100)),
          part(int16_t(std::clamp(volume, 0, kMostVolume) % 100)) {}
    int16_t of(int16_t v) const { return int16_t(v * whole + int16_t(v * part) / 100); }
};

// The sum of the shares stays within 16 bits before it is held to a byte.
void mixplain(uint8_t* s, const uint8_t* c, int32_t n, Share own, Share paste) {
    for (int32_t i = 0; i < n; ++i) {
        const int16_t y = int16_t(own.of(int16_t(s[i] - 128)) + paste.of(int16_t(c[i] - 128)));
        s[i] = uint8_t(std::clamp<int16_t>(y, -128, 127) + 128);
    }
}

#if defined(__SSE2__)
// t / 100 truncated, for |t| below 2^14: (t x 5243) >> 19, one more for a negative t.
constexpr int16_t kHundredth = 5243;
constexpr int kHundredthShift = 3;  // past the 16 the high half drops

__m128i shareof(__m128i v, Share k) {
    const __m128i t = _mm_mullo_epi16(v, _mm_set1_epi16(k.part));
    const __m128i q = _mm_srai_epi16(_mm_mulhi_epi16(t, _mm_set1_epi16(kHundredth)), kHundredthShift);
    return _mm_add_epi16(_mm_mullo_epi16(v, _mm_set1_epi16(k.whole)), _mm_sub_epi16(q, _mm_srai_epi16(t, 15)));
}

// 16 bytes at a time; the signed pack holds each sum to -128..127.
void mixbytes(uint8_t* s, const uint8_t* c, int32_t n, Share own, Share paste) {
    constexpr int32_t kLanes = 16;
    const __m128i zero = _mm_setzero_si128(), mid = _mm_set1_epi16(128), flip = _mm_set1_epi8(char(0x80));
    int32_t i = 0;
    for (; n - i >= kLanes; i += kLanes) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
        const __m128i low = _mm_add_epi16(shareof(_mm_sub_epi16(_mm_unpacklo_epi8(x, zero), mid), own),
                                          shareof(_mm_sub_epi16(_mm_unpacklo_epi8(y, zero), mid), paste));
        const __m128i high = _mm_add_epi16(shareof(_mm_sub_epi16(_mm_unpackhi_epi8(x, zero), mid), own),
                                           shareof(_mm_sub_epi16(_mm_unpackhi_epi8(y, zero), mid), paste));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(s + i), _mm_xor_si128(_mm_packs_epi16(low, high), flip));
    }
    mixplain(s + i, c + i, n - i, own, paste);
}
#else
void mixbytes(uint8_t* s, const uint8_t* c, int32_t n, Share own, Share paste) { mixplain(s, c, n, own, paste); }
#endif

// Mixes the clipboard into the sample at Pos, in runs of what both chunks still hold, at the
// volumes given in percent. The bytes mixed past the sample's end are stored but lie outside
// it: with no memory for them the sample is mixed all the same.
int mixrun(int sample, int paste, int own) {
    const int32_t n = store.SampleTable[kClipboard].Size;
    const int32_t at = store.SampleTable[sample].Pos, size = store.SampleTable[sample].Size;
    // Stopped, the runs done are mixed, the rest as it was.
    Reports reports{"Processing...\n%i%% done", kAborted};
    for (int32_t done = 0; done < n;) {
        if (!reports.at(int(int64_t(done + 1) * 100 / n))) return -1;
        int32_t left_c, left_s;
        uint8_t* c = chunkaccess(1, kClipboard, done, &left_c);
        uint8_t* s = chunkaccess(2, sample, at + done, &left_s, Access::Write);
        if (!s && at + done >= size) break;
        if (!s) {
            // The runs done are mixed, the rest as it was.
            showprogress("%s", done == 0 ? kOutOfMemoryUnchanged : kOutOfMemoryAborted);
            return -1;
        }
        int32_t run = std::min({left_c, left_s, n - done});
        mixbytes(s, c, run, Share{own}, Share{paste});
        done += run;
    }
    return 0;
}

}  // namespace

int mix(int16_t arg) {
    if (store.SampleTable[kClipboard].Size == 0) {
        msgbox("Nothing in clipboard to mix.");
        return -1;
    }
    int sample = app.WindowSample[app.ActiveWindow];
    smpmodified(sample);
    int result;
    if (arg == kMixInternal) {
        store.SampleTable[sample].Pos = 0;
        result = mixrun(sample, kInternalMixVolume, kInternalMixVolume);
    } else {
        result = mixrun(sample, switches.mixvolpaste, switches.mixvolsample);
    }
    if (result < 0) return result;
    redrawsample(sample);
    smpview(sample);
    closeprogress();
    return 0;
}
