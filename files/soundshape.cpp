#include "files/soundshape.h"

#include <cstring>

#include "files/sndio.h"
#include "pc/dos.h"

namespace {

constexpr int kEightBits = 8;

// Bits a frame's channel holds, 0 for a compressed encoding.
int bitsof(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8: return 8;
    case SF_FORMAT_PCM_16: return 16;
    case SF_FORMAT_PCM_24: return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT: return 32;
    case SF_FORMAT_DOUBLE: return 64;
    default: return 0;
    }
}

std::string channelsof(int channels) {
    if (channels == 1) return "mono";
    if (channels == 2) return "stereo";
    return std::to_string(channels) + "-channel";
}

}  // namespace

std::string soundshape(const std::string& path) {
    int handle = pc::dos_open(path, pc::OpenMode::Read);
    if (handle < 0) return "";
    SndHandle h{handle};
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    std::string shape;
    if (SndFile sf = sndopen(h, SFM_READ, &info)) {
        int bits = bitsof(info.format);
        if (sndtrusted(handle, info, path.c_str()) && (bits != kEightBits || info.channels > 1))
            shape = (bits ? std::to_string(bits) + "-bit " : std::string("compressed ")) + channelsof(info.channels);
    }
    pc::dos_close(handle);
    return shape;
}
