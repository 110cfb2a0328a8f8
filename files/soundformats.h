#pragma once
// The sound file formats a save writes by the name's ending, all 8-bit mono through libsndfile:
// .wav (unsigned), .aif/.aiff, .flac, .8svx/.iff/.svx, .au/.snd, and .s8 (plain signed bytes,
// no header). Every other ending keeps the program's own shapes.
#include <cstdint>
#include <string>

struct SoundFormat {
    const char* name;  // as the overwrite question names it
    int format;        // libsndfile's major and sub format
    bool loop;         // whether the file keeps the sample's loop
    int32_t maxrate;   // the highest rate the file (or libsndfile's encoder of it) holds; 0: no rate
    int32_t finerate;  // every rate up to here, above it only multiples of kCoarseRateStep
};

// FLAC's frame headers hold rates above 65535 Hz only in steps of 10 Hz.
constexpr int32_t kCoarseRateStep = 10;

// The format path's ending (any case) asks for, or null.
const SoundFormat* soundformat(const std::string& path);

// Whether the format is headerless plain data, which libsndfile reads only when told its shape.
bool israwformat(const SoundFormat& f);
