#pragma once
// What the two writers share: one job, written to a new file next to the target and renamed
// over it once complete. The overwrite question comes before.
#include <cstdint>
#include <string>

#include "files/samplefiles.h"

struct SaveJob {
    int sample;
    std::string path;   // where the bytes go
    std::string shown;  // the file as the messages and a header's name field give it
    int32_t start, length;
    bool area;  // an area: no loop in the header, its own progress text
    bool packed;
};

Saved writesamplefile(const SaveJob& job);
