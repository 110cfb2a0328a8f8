#include "edit/blockruns.h"

#include <algorithm>
#include <cstring>

#include "edit/bytemove.h"
#include "edit/stepbytes.h"
#include "gfx/keyboard.h"
#include "model/dialogs.h"
#include "store/vm.h"

const char* const kAbortedCorrupted = "Operation aborted.\nSample may be partially corrupted!";
const char* const kAbortedCorruptedS = "Operation aborted.\nSample may be partially corrupted";
const char* const kAborted = "Operation aborted.";
const char* const kAbortedUnchanged = "Operation aborted.\nThe sample is unchanged.";
const char* const kOutOfMemoryAbort = "Out of memory!\nOperation aborted.\nSample may be partially corrupted!";
const char* const kOutOfMemoryAborted = "Out of memory!\nOperation aborted.";
const char* const kOutOfMemoryUnchanged = "Out of memory!\nOperation aborted.\nThe sample is unchanged.";

// The status box, then a waiting key. Other keys are dropped.
bool Reports::at(int percent) {
    if (percent == shown) return true;
    shown = percent;
    showprogress(format, percent);
    if (escapestop()) {
        msgbox("%s", abort);
        return false;
    }
    return true;
}

namespace {

constexpr const char* kProcessing = "Processing...\n%i%% done";

int percentof(const Progress& p, int32_t done, int32_t total) {
    return int(p.base + int64_t(done + 1) * p.span / total);
}

bool outofmemory(const char* text = kOutOfMemoryAbort) {
    showprogress("%s", text);
    return false;
}
bool outofmemory(const Progress& p, int32_t done) {
    return outofmemory(done == 0 && p.untouched ? kOutOfMemoryUnchanged : p.nomemory);
}

// The bytes before position at within its chunk; a chunk's first byte has the whole chunk.
int32_t before(int32_t at) {
    int32_t offset = at % kChunkBytes;
    return offset == 0 ? kChunkBytes : offset;
}

}  // namespace

bool copyruns(int src, int srcch, int32_t from, int dst, int dstch, int32_t to, int32_t n, const Progress& p) {
    Reports reports{kProcessing, p.abort};
    for (int32_t done = 0; done < n;) {
        if (!reports.at(percentof(p, done, n))) return false;
        int32_t left_src, left_dst;
        // A chunk of another sample that the runs write whole needs no bytes first.
        const bool whole = src != dst && (to + done) % kChunkBytes == 0 && n - done >= kChunkBytes;
        uint8_t* s = chunkaccess(srcch, src, from + done, &left_src);
        uint8_t* d = chunkaccess(dstch, dst, to + done, &left_dst, whole ? Access::Fill : Access::Write);
        if (!s || !d) return outofmemory(p, done);
        int32_t run = std::min({left_src, left_dst, n - done});
        movebytes(d, s, size_t(run));
        done += run;
    }
    return true;
}

bool movedownruns(int s, int32_t from, int32_t to, int32_t n, const Progress& p) {
    // The whole chunks of the distance go with their chunks; the rest is moved in place.
    const int32_t chunks = (from - to) / kChunkBytes;
    if (chunks > 0 && n > 0) {
        if (!Reports{kProcessing, p.abort}.at(percentof(p, 0, n))) return false;
        if (!chunksdown(s, to, chunks)) return outofmemory(p.nomemory);
        from -= chunks * kChunkBytes;
    }
    return from == to || copyruns(s, 2, from, s, 1, to, n, p);
}

bool fillruns(int s, int32_t at, int32_t n, const Progress& p) {
    Reports reports{kProcessing, p.abort};
    for (int32_t done = 0; done < n;) {
        if (!reports.at(percentof(p, done, n))) return false;
        int32_t left;
        uint8_t* d = chunkaccess(1, s, at + done, &left, Access::Write);
        if (!d) return outofmemory(p, done);
        int32_t run = std::min(left, n - done);
        std::memset(d, kSilence, size_t(run));
        done += run;
    }
    return true;
}

bool moveupruns(int s, int32_t p, int32_t size, int32_t n) {
    Reports reports{"Processing,..\n%i%% done", kAbortedCorruptedS};
    // end: one past the highest source byte not yet moved.
    for (int32_t end = size; end > p;) {
        int percent = int(int64_t(size - end + 1) * 50 / (int64_t(size) - p + 1));
        if (!reports.at(percent)) return false;
        if (n == 0) return true;  // moved with their chunks already
        int32_t run = std::min({before(end), before(end + n), end - p});
        int32_t left;
        uint8_t* src = chunkaccess(2, s, end - run, &left);
        uint8_t* dst = chunkaccess(1, s, end - run + n, &left, Access::Write);
        if (!src || !dst) return outofmemory();
        movebytes(dst, src, size_t(run));
        end -= run;
    }
    return true;
}
