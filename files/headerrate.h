#pragma once
// A header's rate field that libsndfile refuses or alters, read as the file holds it. WAV and AU
// hold the rate in 32 bits without sign, and libsndfile takes neither 0 nor 2^31 Hz and up
// (negative to it), so such a file would load as plain data, its header as sound. AIFF holds
// it as an 80-bit float, which libsndfile refuses below 0, reads as 1 Hz below 1 Hz and caps
// from 2^30 Hz up, without a word.
#include <cstdint>

#include "files/sndio.h"

struct HeaderRate {
    long at = -1;           // where the field lies in the file; -1: libsndfile reads the rate as it is
    int64_t rate = 0;       // what the field holds, in whole Hz toward zero, saturated to 64 bits
    uint8_t taken[4] = {};  // the field's first bytes as the lowest rate, which libsndfile takes
};

// The rate field of the WAV or AU file open as handle if libsndfile refuses it; of the AIFF
// file, always.
HeaderRate headerrate(int handle);

// Shows libsndfile, reading through h, the lowest rate in place of the field's.
void showtaken(SndHandle& h, const HeaderRate& field);
