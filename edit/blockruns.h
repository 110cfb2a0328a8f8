#pragma once
// The copy, fill and shift loops of the clipboard commands. Each loop works in runs that stay
// inside one chunk of every stream, shows the status box before each run, and ends at once on
// ESC (with its abort message) or when the written sample gets no memory.
#include <cstdint>

// ESC's words. A loop that leaves bytes neither old nor new behind (a shift half done, the gap
// it opened half filled) may have corrupted the sample; one that stops between runs of a
// change made in place leaves those runs done and the rest as it was; one that only reads
// the sample leaves it unchanged.
extern const char* const kAbortedCorrupted;   // "...corrupted!", the copy loops'
extern const char* const kAbortedCorruptedS;  // "...corrupted", the shift and fill loops'
extern const char* const kAborted;
extern const char* const kAbortedUnchanged;

// The status box's words when the written sample gets no memory, as ESC's: it may be partially
// corrupted; a change made in place keeps the runs done and the rest as it was; or (the edited
// sample being only read, or nothing having changed yet) it is as it was.
extern const char* const kOutOfMemoryAbort;
extern const char* const kOutOfMemoryAborted;
extern const char* const kOutOfMemoryUnchanged;

// The status box and a waiting key at each new percentage a loop reaches, not at every run: a
// run between the chunk edges of two streams can be a few bytes long, and the box (its text,
// its layout, the pump) costs far more than copying them. ESC stops the loop at the next report.
struct Reports {
    const char* format;
    const char* abort;
    int shown = -1;
    // False after ESC (reported).
    bool at(int percent);
};

// The status box percentage of a forward loop: base + (done + 1) x span / total.
struct Progress {
    int32_t base, span;
    const char* abort;
    const char* nomemory = kOutOfMemoryAbort;
    // Nothing changed the sample before the loop: no memory for its first run leaves it as it was.
    bool untouched = false;
};

// Copies n bytes from position from of sample src (read on channel srcch) to position to of
// sample dst (written on channel dstch); an overlapping move down within one sample is safe.
// False when the loop stopped.
bool copyruns(int src, int srcch, int32_t from, int dst, int dstch, int32_t to, int32_t n, const Progress& p);
// Fills n bytes of sample s from position at with silence, on channel 1.
bool fillruns(int s, int32_t at, int32_t n, const Progress& p);
// Moves the bytes p .. size - 1 of sample s up by n, from the end backwards, every run ending
// on a chunk boundary of both the source and the destination (by none: the status box only).
bool moveupruns(int s, int32_t p, int32_t size, int32_t n);
// Moves the sample's last n bytes, from position from on, down to position to (its chunks then
// end with them): the whole chunks of the distance by taking chunks out of its list, the rest
// in place.
bool movedownruns(int s, int32_t from, int32_t to, int32_t n, const Progress& p);
