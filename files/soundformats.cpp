#include "files/soundformats.h"

#include "files/sndio.h"

namespace {

struct Ending {
    const char* ending;
    SoundFormat format;
};

constexpr Ending kEndings[] = {
    {"wav", {"WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_U8}},    {"aif", {"AIFF", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8}},
    {"aiff", {"AIFF", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8}}, {"flac", {"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_S8}},
    {"8svx", {"8SVX", SF_FORMAT_SVX | SF_FORMAT_PCM_S8}},  {"iff", {"8SVX", SF_FORMAT_SVX | SF_FORMAT_PCM_S8}},
    {"svx", {"8SVX", SF_FORMAT_SVX | SF_FORMAT_PCM_S8}},   {"au", {"AU", SF_FORMAT_AU | SF_FORMAT_PCM_S8}},
    {"snd", {"AU", SF_FORMAT_AU | SF_FORMAT_PCM_S8}},      {"s8", {"signed raw", SF_FORMAT_RAW | SF_FORMAT_PCM_S8}},
};

}  // namespace

const SoundFormat* soundformat(const std::string& path) {
    std::string ending = fileending(path);
    for (const Ending& e : kEndings)
        if (ending == e.ending) return &e.format;
    return nullptr;
}

bool israwformat(const SoundFormat& f) { return (f.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RAW; }
