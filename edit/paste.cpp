// PASTE and PASTE ZERO insert bytes at Pos, ZERO silences the area, SAVE AREA writes it out.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "edit/blockruns.h"
#include "edit/clipboard.h"
#include "edit/stepbytes.h"
#include "files/samplefiles.h"
#include "model/app.h"
#include "model/commands.h"
#include "model/dialogs.h"
#include "store/state.h"
#include "store/vm.h"

namespace {

constexpr long kAskAbove = 100000;
// The chunks for the grown sample are taken before anything changes, so that running out
// of memory leaves the sample as it was (which the message says) and never with a Size its
// chunks do not reach. The bytes after p move up by the whole chunks of n at once, with new
// chunks put in at p (whole: their bytes), which the paste then writes whole; the rest of n
// grows the sample at its end.
bool reserve(int sample, int32_t size, long n, int32_t p, int32_t whole) {
    int32_t remaining;
    ChunkChain room;
    bool taken = n <= kMaxSampleBytes - size && chainreserve(room, whole, true) &&
                 (n == whole || chunkaccess(1, sample, size + int32_t(n - whole) - 1, &remaining, Access::Write));
    taken = taken && (whole == 0 || chunksup(sample, p, room));
    if (taken) return true;
    chaintrim(room, 0);
    showprogress("%s", kOutOfMemoryUnchanged);
    return false;
}

int32_t shifted(int32_t point, int32_t p, int32_t n) { return point > p ? point + n : point; }

// The whole chunks put in at p come with what their memory last held, for the paste to write
// over. A paste stopped before that gives them silence: the gap then never shows bytes of
// some other place (the rest of p's chunk, copied up into the last of them, is the old tail's).
// False, for the caller's stop.
bool silencenew(int sample, int32_t p, int32_t whole) {
    for (int32_t at = (p + kChunkBytes - 1) / kChunkBytes * kChunkBytes; at < p + whole;) {
        int32_t left;
        uint8_t* d = chunkaccess(1, sample, at, &left, Access::Write);
        if (!d) break;
        const int32_t run = std::min(left, p + whole - at);
        std::memset(d, kSilence, size_t(run));
        at += run;
    }
    return false;
}

}  // namespace

bool pastebytes(int16_t id) {
    int sample = app.WindowSample[app.ActiveWindow];
    long n;
    if (id == kCmdPasteZero) {
        // Leading digits as atol reads them, but a huge number saturates instead of wrapping.
        n = std::strtol(askstring("How many bytes of silence to add?"), nullptr, 10);
        if (n < 1) {
            msgbox("Amount must be over zero.");
            return false;
        }
        if (n > kAskAbove && !askyesno("Are you sure you want to add %li bytes?", n)) return true;
    } else {
        n = store.SampleTable[kClipboard].Size;
        if (n == 0) {
            msgbox("Nothing in clipboard to paste.\n");
            return false;
        }
    }
    SampleSlot& s = store.SampleTable[sample];
    const int32_t size = s.Size;
    const int32_t p = s.Pos < 0 ? 0 : s.Pos > size ? size : s.Pos;
    const int32_t whole = p < size ? int32_t(std::min<long>(n, kMaxSampleBytes) / kChunkBytes * kChunkBytes) : 0;
    if (!reserve(sample, size, n, p, whole)) return false;
    const int32_t count = int32_t(n);
    s.Header.setLoopStart(shifted(s.Header.LoopStart(), p, count));
    s.Header.setLoopEnd(shifted(s.Header.LoopEnd(), p, count));
    smpsetsize(sample, size + count);
    smpmodified(sample);
    s.AreaStart = p;
    s.AreaEnd = p + count - 1;
    if (p < size && !moveupruns(sample, p + whole, size + whole, count - whole)) return silencenew(sample, p, whole);
    redrawwhole(sample);
    bool done = id == kCmdPasteZero
                    ? fillruns(sample, p, count, Progress{50, 50, kAbortedCorruptedS})
                    : copyruns(kClipboard, 1, 0, sample, 2, p, count, Progress{50, 50, kAbortedCorrupted});
    if (!done) return silencenew(sample, p, whole);
    closeprogress();
    return true;
}

bool zeroarea() {
    if (!askyesno("Are you sure you want to zero\nthe marked area?")) return true;
    int sample = app.WindowSample[app.ActiveWindow];
    int32_t a, e;
    if (!areabytes(store.SampleTable[sample], &a, &e)) return true;
    smpmodified(sample);
    if (!fillruns(sample, a, e - a + 1, Progress{50, 50, kAborted, kOutOfMemoryAborted, true})) return false;
    redrawwhole(sample);
    closeprogress();
    return true;
}

bool writearea() {
    int sample = app.WindowSample[app.ActiveWindow];
    SampleSlot& s = store.SampleTable[sample];
    int32_t a, e;
    // An area that lies wholly at the end holds no bytes to save.
    if (!areabytes(s, &a, &e)) {
        msgbox("No area selected to save.");
        return false;
    }
    std::string name = askstring("Save area as:    ");
    if (smpname(name.c_str()) == NameRule::Illegal) {
        msgbox("Illegal filename.");
        return false;
    }
    // The writer takes the area as it stands; it gets only the bytes below Size, in order.
    int32_t start = s.AreaStart, end = s.AreaEnd;
    s.AreaStart = a;
    s.AreaEnd = e;
    Saved result = savearea(sample, name.c_str());
    s.AreaStart = start;
    s.AreaEnd = end;
    savereport(result, name.c_str());
    return true;
}
