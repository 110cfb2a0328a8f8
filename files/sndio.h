#pragma once
// libsndfile on a file the program has open as a DOS handle, so that sound files are read and
// written through the same handles, temporary files and renames as the sample files.
#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct SndHandle {
    int handle;
    bool failed = false;  // a read, write or seek the handle refused
    // Four bytes libsndfile reads in place of the file's from patchat on (-1: none): a header
    // field it would refuse, shown to it as one it takes.
    long patchat = -1;
    uint8_t patch[4] = {};
};

// An open SNDFILE, closed however its reader or writer is left: the pump may end the program
// from inside a long load or save by throwing.
struct SndClose {
    void operator()(SNDFILE* sf) const { sf_close(sf); }
};
using SndFile = std::unique_ptr<SNDFILE, SndClose>;

// Opens h's file (from its start) in mode SFM_READ or SFM_WRITE; null when libsndfile cannot,
// for reading: when it does not take the file for sound. h must outlive the SndFile.
SndFile sndopen(SndHandle& h, int mode, SF_INFO* info);

// The ending of path's last element after its last dot, in lower case; empty when none.
std::string fileending(std::string_view path);

// Names that say a file is compressed sound (.mp3, .ogg, .oga, .opus, any case): such a file goes
// to libsndfile on its name alone.
bool soundbyname(const char* path);

// Whether what libsndfile took the file open as handle for is sound. MPEG audio has no mark at
// its start, only frame sync bits that plain 8-bit data can show by chance: such a stream
// counts only behind its "ID3" tag or under a name that says it is sound.
bool sndtrusted(int handle, const SF_INFO& info, const char* path);
