#pragma once
// The IFF formats (AIFF, 8SVX) as libsndfile leaves them, completed: it writes neither AIFF's
// markers nor 8SVX's loop, counts the pad byte after odd AIFF data as one more frame, leaves out
// the pad byte after an odd 8SVX body, and gives 8SVX the volume
// 0xFF of 0x10000. Patched into a file libsndfile has just written and closed; 8SVX read from
// its chunks, and where AIFF keeps its rate.
#include <cstdint>

// A loop over the bytes first..last (both inside it); none when last < first.
struct FileLoop {
    int32_t first = 0;
    int32_t last = -1;
    bool set() const { return last >= first; }
};

// Completes the file of frames 8-bit mono frames open as handle, in libsndfile's major format
// type. AIFF: the frame count and the SSND length made the frames', and where the file has no
// MARK or INST chunk, a MARK chunk with the loop's two markers and an INST chunk whose sustain
// loop plays them forward. 8SVX: VHDR gets the loop (the part before it as the one-shot part,
// the loop as the repeat part) and unity volume, an odd body its pad byte. Other formats stay
// as they are. False when the file could not be read or written as needed.
bool completeiff(int handle, int type, const FileLoop& loop, int32_t frames);

// An 8SVX file as read: where its body's signed bytes lie and how many the file holds (of an
// instrument of several octaves, the first and highest one's), and what VHDR gives, the rate
// and the loop (the repeat part after the one-shot part).
struct SvxFile {
    bool plain = false;  // an uncompressed 8SVX with its VHDR and BODY: the rest holds
    long body = 0;
    int64_t frames = 0;
    // CHAN says stereo: the body holds the left channel's frames, then as many of the right's
    // from right on (half the body's length as its chunk gives it, whatever the file holds).
    bool stereo = false;
    long right = 0;
    uint16_t rate = 0;
    FileLoop loop;
};
// The 8SVX file open as handle, read from its chunks: libsndfile stops at the first chunk of
// odd length before the body (a NAME of five letters), takes the pad byte after an odd body
// for one more frame, and gives no loop.
SvxFile readsvx(int handle);

// Where the 80-bit rate of the AIFF or AIFF-C file open as handle lies (in its COMM chunk);
// -1 when the file has none.
long aiffrateat(int handle);
