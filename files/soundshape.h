#pragma once
// The shape of a sound file that holds more than 8-bit mono, for the question before a save
// turns it into 8-bit mono.
#include <string>

// "16-bit stereo", "24-bit mono", "8-bit 6-channel", "compressed stereo" ...; empty when path is
// no sound file libsndfile reads, or holds 8-bit mono already.
std::string soundshape(const std::string& path);
