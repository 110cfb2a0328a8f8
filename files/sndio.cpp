#include "files/sndio.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "pc/dos.h"

namespace {

SndHandle& of(void* user) { return *static_cast<SndHandle*>(user); }

sf_count_t length(void* user) { return pc::dos_length(of(user).handle); }

sf_count_t seek(sf_count_t offset, int whence, void* user) {
    long at = pc::dos_seek(of(user).handle, long(offset), whence);
    if (at < 0) of(user).failed = true;
    return at;
}

sf_count_t tell(void* user) { return pc::dos_seek(of(user).handle, 0, SEEK_CUR); }

sf_count_t read(void* ptr, sf_count_t count, void* user) {
    SndHandle& h = of(user);
    const long at = h.patchat < 0 ? 0 : pc::dos_seek(h.handle, 0, SEEK_CUR);
    long got = pc::dos_read(h.handle, ptr, static_cast<unsigned long>(count));
    if (got < 0) {
        h.failed = true;
        return 0;
    }
    for (long i = 0; h.patchat >= 0 && i < long(sizeof h.patch); ++i) {
        const long into = h.patchat + i - at;
        if (into >= 0 && into < got) static_cast<uint8_t*>(ptr)[into] = h.patch[i];
    }
    return got;
}

sf_count_t write(const void* ptr, sf_count_t count, void* user) {
    long put = pc::dos_write(of(user).handle, ptr, static_cast<unsigned long>(count));
    if (put != count) of(user).failed = true;
    return put < 0 ? 0 : put;
}

SF_VIRTUAL_IO kDosIo = {length, seek, read, write, tell};

}  // namespace

std::string fileending(std::string_view path) {
    std::string_view name = path.substr(path.rfind('/') + 1);
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return "";
    std::string ending(name.substr(dot + 1));
    for (char& c : ending) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return ending;
}

bool soundbyname(const char* path) {
    std::string ending = fileending(path);
    for (const char* known : {"mp3", "ogg", "oga", "opus"})
        if (ending == known) return true;
    return false;
}

bool sndtrusted(int handle, const SF_INFO& info, const char* path) {
    if ((info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG || soundbyname(path)) return true;
    char tag[3] = {};
    long at = pc::dos_seek(handle, 0, SEEK_CUR);
    pc::dos_seek(handle, 0, SEEK_SET);
    bool tagged = pc::dos_read(handle, tag, 3) == 3 && std::memcmp(tag, "ID3", 3) == 0;
    pc::dos_seek(handle, at, SEEK_SET);
    return tagged;
}

SndFile sndopen(SndHandle& h, int mode, SF_INFO* info) {
    if (pc::dos_seek(h.handle, 0, SEEK_SET) != 0) return nullptr;
    return SndFile(sf_open_virtual(&kDosIo, mode, info, &h));
}
