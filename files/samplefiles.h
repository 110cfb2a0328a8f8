#pragma once
// Sample files: plain data, or an 80-byte header followed by plain or packed 4-bit delta data;
// besides them the sound files libsndfile reads (WAV, AIFF, FLAC, ...) and 8-bit mono WAV out.
// The reader makes a new sample slot of a file; the writers store a whole sample or its marked
// area; the reports turn their results into messages.

// Returns the new sample number, or -1 the store ran out while loading (the part loaded so far
// stays), -2 the file cannot be opened, -3 no free sample slot, -4 the path is already the Name
// or FileName of a sample in memory, or one of these refusals: only regular files are read.
enum : int { kLoadDirectory = -5, kLoadNotRegular = -6, kLoadSwapFile = -7 };
int loadsample(const char* path);
// The same for a file the user knows by another name (a sample's file read again from the
// root after the folder changed): the new sample's FileName and the messages say shown.
int loadsample(const char* path, const char* shown);
// Why path cannot be read as a sample, settings or order file (-2 or one of the refusals), or 0
// when it can be tried; loadreport says it.
int readrefusal(const char* path);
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

// The messages for the results: both return 1 for a failure not yet said (a negative load
// result, a save that could not reach its data or create its file), else 0.
int loadreport(int result, const char* path);
int savereport(Saved result, const char* path);

// Loads path and reports the result, as start-up does for the files on its command line.
int loadandreport(const char* path);
