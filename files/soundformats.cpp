#include "files/soundformats.h"

#include "files/sndio.h"

namespace {

struct Ending {
    const char* ending;
    SoundFormat format;
};

constexpr int32_t kAnyRate = INT32_MAX;
// libsndfile's AIFF encoder writes the 80-bit rate wrongly from 2^30 Hz on.
constexpr int32_t kAiffMaxRate = (1 << 30) - 1;
constexpr int32_t kSvxMaxRate = UINT16_MAX;  // VHDR's samplesPerSec is 16 bits
constexpr int32_t kFlacFineRate = UINT16_MAX, kFlacMaxRate = 655350;

constexpr SoundFormat kWav{"WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, true, kAnyRate, kAnyRate};
constexpr SoundFormat kAiff{"AIFF", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, true, kAiffMaxRate, kAiffMaxRate};
constexpr SoundFormat kFlac{"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_S8, false, kFlacMaxRate, kFlacFineRate};
constexpr SoundFormat kSvx{"8SVX", SF_FORMAT_SVX | SF_FORMAT_PCM_S8, true, kSvxMaxRate, kSvxMaxRate};
constexpr SoundFormat kAu{"AU", SF_FORMAT_AU | SF_FORMAT_PCM_S8, false, kAnyRate, kAnyRate};
constexpr SoundFormat kRaw{"signed raw", SF_FORMAT_RAW | SF_FORMAT_PCM_S8, false, 0, 0};

constexpr Ending kEndings[] = {
    {"wav", kWav}, {"aif", kAiff}, {"aiff", kAiff}, {"flac", kFlac}, {"8svx", kSvx},
    {"iff", kSvx}, {"svx", kSvx},  {"au", kAu},     {"snd", kAu},    {"s8", kRaw},
};

}  // namespace

const SoundFormat* soundformat(const std::string& path) {
    std::string ending = fileending(path);
    for (const Ending& e : kEndings)
        if (ending == e.ending) return &e.format;
    return nullptr;
}

bool israwformat(const SoundFormat& f) { return (f.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RAW; }
