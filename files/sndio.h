#pragma once
// libsndfile on a file the program has open as a DOS handle, so that sound files are read and
// written through the same handles, temporary files and renames as the sample files.
#include <sndfile.h>

struct SndHandle {
    int handle;
    bool failed = false;  // a read, write or seek the handle refused
};

// Opens h's file (from its start) in mode SFM_READ or SFM_WRITE; null when libsndfile cannot,
// for reading: when it does not take the file for sound. h must outlive the SNDFILE.
SNDFILE* sndopen(SndHandle& h, int mode, SF_INFO* info);
