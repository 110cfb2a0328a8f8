#pragma once
// One step of a file transfer: the status box's progress, the debugmode traces around the
// store access, and the chunk reached.
#include <cstdint>

// The chunk of sample (with kWrite added for loading) at position at, after showing progress
// (a format with the path and the percentage of done in total); null when the store ran out.
uint8_t* transferchunk(int sample, int32_t at, int64_t done, int64_t total, const char* progress, const char* path,
                       int32_t* remaining);
