#include "edit/historystep.h"

#include <algorithm>
#include <cstdlib>

#include "edit/effect_engine.h"
#include "edit/stepbytes.h"
#include "model/app.h"
#include "model/dialogs.h"
#include "store/state.h"
#include "store/vm.h"
#include "views/windowowner.h"

namespace {

const char* const kOutOfMemoryUndo = "Out of memory!\nThe step was left as it is.";
// The most chunks a move with chunks copies: at the range's start, the chain's and the sample's,
// and the one the tail's first bytes come to.
constexpr int kEdgeChunks = 3;

void restore(int s, const SampleState& state) {
    SampleSlot& slot = store.SampleTable[s];
    smpsetsize(s, state.Size);
    slot.Pos = state.Pos;
    slot.AreaStart = state.AreaStart;
    slot.AreaEnd = state.AreaEnd;
    smpshow(s, state.DispStart, state.Zoom);
    smpsetmodified(s, state.Modified);
    smpsetheader(s, state.Header);
}

void redraw(int s) {
    redrawsample(s);
    // The rate shown and played follows the sample's own.
    if (smpsame(app.WindowSample[app.ActiveWindow], s)) activatewindow(app.ActiveWindow);
    requestinfo(kInfoLines);
}

// Exchanges the first n bytes of the range: the whole chunks by trading them, the ends that
// share a chunk with bytes outside the range byte by byte.
bool exchange(Step& st, int32_t n) {
    const int s = st.sample, from = chainstart(st);
    const int32_t whole = (st.first + kChunkBytes - 1) / kChunkBytes, end = (st.first + n) / kChunkBytes;
    if (end <= whole) return transfer(Transfer::Exchange, s, st.first, st.bytes, from, n);
    const int32_t head = whole * kChunkBytes - st.first, tail = end * kChunkBytes;
    return transfer(Transfer::Exchange, s, st.first, st.bytes, from, head) &&
           chaintrade(s, whole, end - whole, st.bytes, size_t(whole - st.first / kChunkBytes)) &&
           transfer(Transfer::Exchange, s, tail, st.bytes, from + (tail - st.first), st.first + n - tail);
}

// The step's chain holds a sample position in the same place of a chunk: the chain's chunk
// number for the sample's chunk k.
size_t chainindex(const Step& st, int32_t k) { return size_t(k - st.first / kChunkBytes); }
int32_t chunkafter(int32_t at) { return (at + kChunkBytes - 1) / kChunkBytes; }
int32_t tochunkend(int32_t at) { return (kChunkBytes - at % kChunkBytes) % kChunkBytes; }
int32_t chainat(const Step& st, int32_t at) { return chainstart(st) + (at - st.first); }

// Gives the step's n bytes from sample position at on back, the sample's tail bytes from there
// on moving up by n: the step's whole chunks go into the sample and the tail moves by the rest
// in place; only the bytes the chunks put in do not give (those that share at's chunk, and the
// rest of n past the tail's first bytes) are copied.
bool givechunks(Step& st, int32_t at, int32_t n, int32_t tail, ShownWork* shown) {
    const int32_t whole = n / kChunkBytes * kChunkBytes, put = chunkafter(at) * kChunkBytes;
    ChunkChain in = chainpart(st.bytes, chainindex(st, chunkafter(at)), size_t(n / kChunkBytes));
    return chunksup(st.sample, at, in) && shift(st.sample, at + whole, at + n, tail, shown) &&
           transfer(Transfer::Give, st.sample, at, st.bytes, chainat(st, at), put - at) &&
           transfer(Transfer::Give, st.sample, at + whole, st.bytes, chainat(st, at + whole), n - whole);
}

// Keeps the sample's n bytes from position at on in the step, the tail after them moving down to
// at: the step takes the chunks that hold them, but for the part of at's chunk before them,
// which is copied (the chain has room for it); the whole chunks of n leave the sample, and the
// tail moves by the rest in place.
bool keepchunks(Step& st, int32_t at, int32_t n, int32_t tail, ShownWork* shown) {
    const int32_t whole = n / kChunkBytes * kChunkBytes, put = chunkafter(at) * kChunkBytes;
    return transfer(Transfer::Keep, st.sample, at, st.bytes, chainat(st, at), put - at) &&
           chainappend(st.sample, put, at + n - put, st.bytes) && chunksdown(st.sample, at, n / kChunkBytes) &&
           shift(st.sample, at + n - whole, at, tail, shown);
}

}  // namespace

SampleState stateof(int s) {
    const SampleSlot& slot = store.SampleTable[s];
    return SampleState{slot.Size,      slot.Pos,  slot.AreaStart, slot.AreaEnd,
                       slot.DispStart, slot.Zoom, slot.Modified,  slot.Header};
}

bool applystep(Step& st) {
    const int s = st.sample;
    const int32_t size = store.SampleTable[s].Size, grown = st.other.Size - size;
    // The range as it stands now: the bytes after it are the same in both states, moved.
    const int32_t present = st.length - grown, common = std::min(present, st.length), from = chainstart(st);
    const int32_t after = st.first + present, tail = size - after;
    // A size that changes by a chunk or more moves the bytes kept or given back with their
    // chunks, and the tail by the whole chunks of the change with them, by the rest in place (a
    // sample keeps one chunk, though, even when empty).
    const int32_t rest = st.first + common;
    const bool inchunks = std::abs(grown) >= kChunkBytes && (grown > 0 || tail > 0 || rest > 0);
    const int32_t inplace = inchunks ? std::abs(grown) % kChunkBytes : std::abs(grown);  // the tail moves by this
    // Room on both sides first, so that running out leaves everything as it was: moving with
    // chunks, that is room for the copies of the few that hold bytes on both sides of an edge.
    int32_t remaining;
    ChunkChain edges;
    if (!chainreserve(st.bytes, chainend(st, inchunks ? common + tochunkend(rest) : present)) ||
        (inchunks && !chainreserve(edges, kEdgeChunks * kChunkBytes))) {
        msgbox("%s", kOutOfMemoryUndo);
        return false;
    }
    chaintrim(edges, 0);  // free again, for the copies
    if (grown > 0 && inplace > 0 && !chunkaccess(1, s, size + inplace - 1, &remaining, Access::Write)) {
        chaintrim(st.bytes, chainend(st, st.length));
        msgbox("%s", kOutOfMemoryUndo);
        return false;
    }
    // Trading the range's whole chunks takes no time; the bytes kept or given back and the
    // tail that moves are copied.
    ShownWork shown{0, (inchunks ? 0 : (grown < 0 ? present : st.length) - common) + (inplace != 0 ? tail : 0)};
    bool moved = exchange(st, common);
    if (inchunks) {
        moved = moved &&
                (grown > 0 ? givechunks(st, rest, grown, tail, &shown) : keepchunks(st, rest, -grown, tail, &shown));
    } else if (grown < 0) {
        moved = moved &&
                transfer(Transfer::Keep, s, st.first + common, st.bytes, from + common, present - common, &shown) &&
                shift(s, after, after + grown, tail, &shown);
    } else {
        moved = moved && shift(s, after, after + grown, tail, &shown) &&
                transfer(Transfer::Give, s, st.first + common, st.bytes, from + common, st.length - common, &shown);
    }
    chaintrim(st.bytes, chainend(st, present));
    st.length = present;
    const SampleState now = stateof(s);
    restore(s, st.other);
    st.other = now;
    vmtrim(s);
    closeprogress();
    redraw(s);
    if (!moved) msgbox("%s", kOutOfMemory);
    return true;
}
