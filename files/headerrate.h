#pragma once
// A rate field libsndfile refuses in a header it reads otherwise: WAV and AU hold the rate in 32
// bits without sign, and libsndfile takes neither 0 nor 2^31 Hz and up (negative to it), so such
// a file would load as plain data, its header as sound.
#include <cstdint>

#include "files/sndio.h"

struct HeaderRate {
    long at = -1;  // where the field lies in the file; -1: the file has no refused rate
    bool bigendian = false;
    uint32_t rate = 0;  // what the field holds
};

// The refused rate field of the WAV or AU file open as handle, if it has one.
HeaderRate refusedrate(int handle);

// Shows libsndfile, reading through h, the lowest rate in place of the field's.
void showtaken(SndHandle& h, const HeaderRate& field);
