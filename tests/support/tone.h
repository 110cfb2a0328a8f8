#pragma once
// What a listener hears in a recording: the pitch of a steady tone, where sound begins, and
// the silent gaps inside it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// An 8-bit mono PCM WAV file's bytes: a sine of hz at rate for the given number of samples.
std::string tone_wav(int rate, double hz, int samples);

// The strongest frequency in samples[from, from + length) (length a power of two), found by an
// FFT and refined between its bins; 0 without enough samples.
double tone_frequency(const std::vector<int16_t>& samples, size_t from, size_t length, int rate);
// The tone's frequency from from to the end: the median of tone_frequency over pieces of
// length samples, so that one glitch of the sound path (a server's underrun) does not move it.
double steady_frequency(const std::vector<int16_t>& samples, size_t from, size_t length, int rate);

// The first sample whose level reaches threshold; samples.size() if none does.
size_t first_sound(const std::vector<int16_t>& samples, int threshold, size_t from = 0);
// The last sample whose level reaches threshold, plus one; from if none does.
size_t end_of_sound(const std::vector<int16_t>& samples, int threshold, size_t from = 0);

// Runs of at least min_length samples below threshold between the first and the last sound.
int count_gaps(const std::vector<int16_t>& samples, int threshold, size_t min_length);

}  // namespace testsupport
