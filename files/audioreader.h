#pragma once
// Sound files in the formats libsndfile knows (WAV, AIFF, FLAC, Ogg Vorbis, ...) loaded as
// samples: the channels mixed to mono, unsigned 8-bit around 128, the file's rate and first
// loop in the sample's Header.
#include <cstdint>

enum class AudioLoad { NotAudio, Complete, OutOfMemory };

// Loads the file open as handle into sample s, whose Header holds the image for files without
// a header, when libsndfile takes it for sound; NotAudio leaves s as it was.
AudioLoad loadaudio(int handle, int s, const char* path);

// The byte for one mono value of libsndfile's -1..1 range: nearest, clamped to 0..255.
unsigned char audiobyte(double value);
// The same byte for the mean of channels values of libsndfile's integer range (the full 32
// bits), given their sum, in integers: equal to audiobyte of the mean of the values / 2^31.
unsigned char audiobyte(int64_t sum, int channels);
