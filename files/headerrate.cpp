#include "files/headerrate.h"

#include <cstdio>
#include <cstring>

#include "files/iffpatch.h"
#include "files/rates.h"
#include "pc/dos.h"

namespace {

constexpr long kRiffHeadBytes = 12;       // "RIFF", the length, "WAVE"
constexpr long kChunkHeadBytes = 8;       // the name and the length
constexpr long kFmtRateAt = 12;           // the rate's place in a "fmt " chunk, its head included
constexpr long kFmtLeastBytes = 16;       // a "fmt " chunk's body holds at least this much
constexpr long kAuRateAt = 16;            // after the mark, the data's place and length, the encoding
constexpr int kMostChunksBeforeFmt = 64;  // far more than any file puts before its format

// The 80-bit float: sign and 15-bit exponent, then a 64-bit mantissa whose top bit is the
// units; 1.0 has the exponent kExtendedBias. Its first four bytes as 1.0 (1 Hz, what the rest
// of the mantissa holds only adds a fraction).
constexpr long kExtendedBytes = 10;
constexpr int kExtendedBias = 16383;
constexpr int kMantissaBits = 64;
constexpr uint8_t kExtendedOne[4] = {0x3F, 0xFF, 0x80, 0x00};

uint32_t get32(const uint8_t* b, bool bigendian) {
    return bigendian ? uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]
                     : uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
}

bool refused(uint32_t rate) { return rate == 0 || rate > uint32_t(INT32_MAX); }

HeaderRate field(long at, bool bigendian, uint32_t rate) {
    if (!refused(rate)) return {};
    HeaderRate f{at, rate};
    const uint32_t lowest = uint32_t(kLowestRate);
    for (int i = 0; i < 4; ++i) f.taken[i] = uint8_t(lowest >> (8 * (bigendian ? 3 - i : i)));
    return f;
}

bool readat(int handle, long at, uint8_t* into, long count) {
    return pc::dos_seek(handle, at, SEEK_SET) == at &&
           pc::dos_read(handle, into, static_cast<unsigned long>(count)) == count;
}

// The "fmt " chunk's rate, walking the chunks after the RIFF head (each padded to even length).
HeaderRate wavrate(int handle, bool bigendian) {
    const long length = pc::dos_length(handle);
    int64_t at = kRiffHeadBytes;
    for (int n = 0; n < kMostChunksBeforeFmt && at + kFmtRateAt + 4 <= length; ++n) {
        uint8_t head[kFmtRateAt + 4];
        if (!readat(handle, long(at), head, sizeof head)) break;
        const uint32_t bytes = get32(head + 4, bigendian);
        if (std::memcmp(head, "fmt ", 4) == 0)
            return bytes >= kFmtLeastBytes
                       ? field(long(at + kFmtRateAt), bigendian, get32(head + kFmtRateAt, bigendian))
                       : HeaderRate{};
        at += kChunkHeadBytes + int64_t(bytes) + (bytes & 1);
    }
    return {};
}

// The whole Hz of an 80-bit rate, toward zero as libsndfile takes the fraction of one it
// reads; infinities and NaN (the highest exponent) saturate with their sign.
int64_t wholehertz(const uint8_t* b) {
    const bool negative = b[0] & 0x80;
    const int exponent = ((b[0] & 0x7F) << 8 | b[1]) - kExtendedBias;
    uint64_t mantissa = 0;
    for (int i = 2; i < kExtendedBytes; ++i) mantissa = mantissa << 8 | b[i];
    if (exponent < 0 || mantissa == 0) return 0;
    const uint64_t whole = exponent >= kMantissaBits ? UINT64_MAX : mantissa >> (kMantissaBits - 1 - exponent);
    const int64_t held = whole > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(whole);
    return negative ? -held : held;
}

HeaderRate aiffrate(int handle) {
    const long at = aiffrateat(handle);
    uint8_t rate[kExtendedBytes];
    if (at < 0 || !readat(handle, at, rate, sizeof rate)) return {};
    HeaderRate f{at, wholehertz(rate)};
    std::memcpy(f.taken, kExtendedOne, sizeof f.taken);
    return f;
}

}  // namespace

HeaderRate headerrate(int handle) {
    uint8_t head[kRiffHeadBytes];
    if (!readat(handle, 0, head, sizeof head)) return {};
    const bool wave = std::memcmp(head + 8, "WAVE", 4) == 0;
    if (wave && (std::memcmp(head, "RIFF", 4) == 0 || std::memcmp(head, "RF64", 4) == 0)) return wavrate(handle, false);
    if (wave && std::memcmp(head, "RIFX", 4) == 0) return wavrate(handle, true);
    if (std::memcmp(head, "FORM", 4) == 0) return aiffrate(handle);
    // AU: ".snd" big-endian, "dns." the same fields little-endian.
    const bool au = std::memcmp(head, ".snd", 4) == 0, ua = std::memcmp(head, "dns.", 4) == 0;
    uint8_t rate[4];
    if ((au || ua) && readat(handle, kAuRateAt, rate, sizeof rate)) return field(kAuRateAt, au, get32(rate, au));
    return {};
}

void showtaken(SndHandle& h, const HeaderRate& f) {
    h.patchat = f.at;
    std::memcpy(h.patch, f.taken, sizeof h.patch);
}
