// COPY, CUT, DUPLICATE and REMOVE: the area goes to the clipboard (or a new sample) and, for
// CUT and REMOVE, out of the sample.
#include "edit/clipboard.h"

#include <algorithm>

#include "edit/blockruns.h"
#include "model/app.h"
#include "model/commands.h"
#include "model/dialogs.h"
#include "store/state.h"
#include "store/vm.h"

namespace {

// A loop point after the removed bytes a..e moves down with them; one inside them would
// point at bytes that are gone, so it stays at the area's start.
int32_t afterremoval(int32_t point, int32_t a, int32_t e) {
    if (point > e) return point - (e - a + 1);
    if (point >= a) return a;
    return point;
}

// REMOVE's work after the question, shared by CUT: the progress runs from 50% to 100%.
bool removebytes(int sample) {
    SampleSlot& s = store.SampleTable[sample];
    int32_t a, e;
    if (!areabytes(s, &a, &e)) return true;
    int32_t n = e - a + 1, oldsize = s.Size;
    s.Header.setLoopStart(afterremoval(s.Header.LoopStart(), a, e));
    s.Header.setLoopEnd(afterremoval(s.Header.LoopEnd(), a, e));
    smpsetsize(sample, s.Size - n);
    smpmodified(sample);
    s.Pos = a;
    s.AreaStart = -1;
    return movedownruns(sample, e + 1, a, oldsize - (e + 1), Progress{50, 50, kAbortedCorruptedS});
}

}  // namespace

bool areabytes(const SampleSlot& s, int32_t* first, int32_t* last) {
    if (s.AreaStart < 0) return false;
    *first = std::min(s.AreaStart, s.AreaEnd);
    *last = std::min(std::max(s.AreaStart, s.AreaEnd), s.Size - 1);
    return *first <= *last;
}

void redrawwhole(int s) {
    redrawsample(s);
    smpview(s);
}

bool copyarea(int16_t id) {
    int sample = app.WindowSample[app.ActiveWindow];
    int destination = kClipboard;
    if (id == kCmdDuplicate) {
        const char* name = askstring("Enter new name for the area:");
        if (!*name) return true;
        NamedResult made = smpnamed(name);
        if (made.outcome == Named::NameInUse) {
            msgbox("Sample of specified name already exists.\nDuplication failed.");
            return false;
        }
        if (made.outcome == Named::NoSlot) {
            msgbox("No more samples can be created.\nDuplication failed.");
            return false;
        }
        destination = made.sample;
        requestlists(kListsAll);
    }
    SampleSlot& s = store.SampleTable[sample];
    int32_t a = 0, e = -1;
    // The clipboard cannot be copied into itself, which is emptied first.
    if (s.AreaStart < 0 || sample == kClipboard) return true;
    smpclear(kClipboard);
    int32_t n = areabytes(s, &a, &e) ? e - a + 1 : 0;
    // The sample is only read here: stopped or out of memory, it is as it was, the copy short.
    if (!copyruns(sample, 2, a, destination, 1, 0, n,
                  Progress{0, id == kCmdCopy ? 100 : 50, kAbortedUnchanged, kOutOfMemoryUnchanged}))
        return false;
    SampleSlot& d = store.SampleTable[destination];
    smpsetsize(destination, n);
    smpmodified(destination);
    d.Pos = 0;
    d.AreaStart = -1;
    d.Header.setRate(s.Header.Rate());  // the bytes keep the rate they were taken at
    if (id == kCmdCut) {
        if (!removebytes(sample)) return false;
        redrawwhole(sample);
    }
    redrawwhole(destination);
    closeprogress();
    return true;
}

bool removearea() {
    if (!askyesno("Are you sure you want to remove\nthe marked area?")) return true;
    int sample = app.WindowSample[app.ActiveWindow];
    if (store.SampleTable[sample].AreaStart < 0) return true;
    if (!removebytes(sample)) return false;
    redrawwhole(sample);
    redrawwhole(kClipboard);
    closeprogress();
    return true;
}
