#include "files/sndio.h"

#include <cstdio>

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
    long got = pc::dos_read(of(user).handle, ptr, static_cast<unsigned long>(count));
    if (got < 0) {
        of(user).failed = true;
        return 0;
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

SNDFILE* sndopen(SndHandle& h, int mode, SF_INFO* info) {
    if (pc::dos_seek(h.handle, 0, SEEK_SET) != 0) return nullptr;
    return sf_open_virtual(&kDosIo, mode, info, &h);
}
