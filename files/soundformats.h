#pragma once
// The sound file formats a save writes by the name's ending, all 8-bit mono through libsndfile:
// .wav (unsigned), .aif/.aiff, .flac, .8svx/.iff/.svx, .au/.snd, and .s8 (plain signed bytes,
// no header). Every other ending keeps the program's own shapes.
#include <string>

struct SoundFormat {
    const char* name;  // as the overwrite question names it
    int format;        // libsndfile's major and sub format
};

// The format path's ending (any case) asks for, or null.
const SoundFormat* soundformat(const std::string& path);

// Whether the format is headerless plain data, which libsndfile reads only when told its shape.
bool israwformat(const SoundFormat& f);
