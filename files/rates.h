#pragma once
// The rates files hold. A save refuses a rate its format cannot hold, naming the format's
// rates; a rate read from a file is kept from 1 Hz to the largest any format holds (the
// program's own header and WAV: 2^31 - 1 Hz), and anything else becomes the nearest such rate.
#include <cstdint>

#include "files/soundformats.h"

constexpr int32_t kLowestRate = 1;

// Whether a file of format f holds rate; else says which rates it holds and that the file is
// not saved.
bool rateheld(const SoundFormat& f, int32_t rate);

// The rate a sample loaded from path gets for the rate the file gives, with a message when
// they differ.
int32_t readrate(int64_t rate, const char* path);
