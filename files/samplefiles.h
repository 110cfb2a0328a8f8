#pragma once
// Sample files: plain data, or an 80-byte header followed by plain or packed 4-bit delta data;
// besides them the sound files libsndfile reads (WAV, AIFF, FLAC, ...) and 8-bit mono WAV out.
// The reader makes a new sample slot of a file; the writers store a whole sample or its marked
// area; the reports turn their results into messages.
#include <cstdint>
#include <optional>

#include "model/app.h"

// What a load did. Loaded: the whole file is a new sample; Partial: the store ran out while
// loading, and the part loaded so far stays a sample. Else nothing changed: the file cannot be
// opened, no sample slot is free, the path is already the Name or FileName of a sample in memory,
// or one of the refusals (only regular files are read, and never the swap file).
enum class Load { Loaded, Partial, NotFound, NoSlot, InMemory, Directory, NotRegular, SwapFile };
struct LoadResult {
    Load outcome = Load::NotFound;
    int16_t sample = kNoSample;  // the sample the load made, whole or partly, else the null record

    bool made() const { return outcome == Load::Loaded || outcome == Load::Partial; }
    bool operator==(const LoadResult&) const = default;
};
LoadResult loadsample(const char* path);
// The same for a file the user knows by another name (a sample's file read again from the
// root after the folder changed): the new sample's FileName and the messages say shown.
LoadResult loadsample(const char* path, const char* shown);
// Why path cannot be read as a sample, settings or order file (NotFound or one of the
// refusals), or nothing when it can be tried; loadreport says it.
std::optional<Load> readrefusal(const char* path);
// How a save went: written whole; not written, and said already (the user declined to
// overwrite, the format cannot hold the sample's rate, the file could not be written
// completely); the sample's data cannot be reached; the file cannot be created.
enum class Saved { Written, NotWritten, Unreachable, Uncreatable };
// Writes sample s to its file (Path, from the root, so that the current folder does not
// matter; messages give its FileName); a sound file's ending (files/soundformats.h) gets that 8-bit
// mono format, with the loop where it holds one.
Saved savesample(int s);
// Writes the marked area of sample s (AreaStart..AreaEnd) to path, always plain (or a sound
// file without loop).
Saved savearea(int s, const char* path);

// The messages for the results: both return 1 for a failure not yet said (a load that did not
// read the whole file, a save that could not reach its data or create its file), else 0.
int loadreport(Load result, const char* path);
int savereport(Saved result, const char* path);

// Loads path and reports the result, as start-up does for the files on its command line.
LoadResult loadandreport(const char* path);
