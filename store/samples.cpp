// The sample table (store.SampleTable) and the operations that create, empty, remove, check
// and name its slots.
#include "store/samples.h"

#include <cstring>
#include <utility>

#include "gfx/debugtrace.h"
#include "model/app.h"
#include "model/redraw.h"
#include "pc/dos.h"
#include "store/state.h"
#include "store/vm.h"
#include "store/vm_private.h"

namespace {

constexpr uint8_t kHeaderMark = 1;
constexpr int kHeaderByte28 = 28;
constexpr uint8_t kNewSampleByte28 = 64;

// Stands in until a real function is installed, so smpremove can call both pointers without
// testing them for null.
void ignoreremoval(int) {}
void (*removedlistener)(int) = ignoreremoval;
void (*windowrenumberer)(int) = ignoreremoval;

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// A free slot can still hold the Name of the sample it had, so Zoom is tested first. The
// clipboard's Name counts, the null record's does not.
bool nameinuse(const std::string& name) {
    for (int s = 0; s < kSlots; ++s)
        if (store.SampleTable[s].Zoom != 0 && store.SampleTable[s].Name == name) return true;
    return false;
}

// A path from the current folder as one from the root.
std::string fromroot(const std::string& path) {
    if (path[0] == '/') return path;
    std::string folder = pc::dos_getcwd();
    // The root folder already ends in a slash, and a second one is not added.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + path;
}

// Reaches position 0 once, which brings the first chunk in.
void touchfirst(int s) {
    int32_t remaining;
    chunkaccess(1, s, 0, &remaining);
}

}  // namespace

bool equalnocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

void smpsetfile(int s, const std::string& name) { smpsetfile(s, name, name); }

void smpsetfile(int s, const std::string& name, const std::string& path) {
    SampleSlot& slot = store.SampleTable[s];
    slot.FileName = name;
    // An empty path stays empty; fromroot would turn it into the current folder.
    slot.Path = path.empty() ? path : fromroot(path);
}

bool smpisfile(int s, const std::string& path) {
    return store.SampleTable[s].Zoom != 0 && !path.empty() && pc::dos_same_file(store.SampleTable[s].Path, path);
}

std::string smploadname(const std::string& path) {
    // A name SAVE writes to must be this file: the path as given, else the whole path.
    const std::string shortname = path.substr(path.rfind('/') + 1);
    const std::string given = path.find('/') == std::string::npos ? "./" + path : path;
    for (const std::string& name : {shortname, given})
        if (!nameinuse(name)) return name;
    return fromroot(path);
}

// Takes the lowest free slot, gives it one chunk and resets it to an empty sample; -1 when no slot
// is free or chunkalloc fails.
int smpnew() {
    int s = 0;
    while (s < kSlots && store.SampleTable[s].Zoom != 0) ++s;
    if (s == kSlots) return -1;
    SampleSlot& slot = store.SampleTable[s];
    // A Zoom other than 0 is what marks the slot as taken, so the failure path below has to set it
    // back to 0.
    slot.Zoom = 1;
    debugtrace("<R>");
    int32_t c = chunkalloc();
    debugtrace("<.>");
    if (c < 0) {
        slot.Zoom = 0;
        return -1;
    }
    slot.FChunk = c;
    // Chunks starts with the same chunk as FChunk; the two must agree, as positions are looked up
    // through Chunks.
    slot.Chunks.assign(1, c);
    slot.Name.clear();
    slot.DispStart = 0;
    slot.Size = 0;
    slot.Pos = 0;
    slot.Marked = 0;
    slot.Alias = -1;
    slot.Modified = false;
    slot.AreaStart = -1;
    slot.AreaEnd = -1;
    slot.HiliteStart = -1;
    slot.HiliteEnd = -1;
    std::memset(slot.Header.bytes, 0, kHeaderBytes);
    slot.Header.bytes[0] = kHeaderMark;
    slot.Header.bytes[kHeaderByte28] = kNewSampleByte28;
    // The default rate is kept in the null record, so smpnull has to have set it before the first
    // sample is made.
    slot.Header.setRate(store.SampleTable[kNoSample].Header.Rate());
    return s;
}

bool smpclip() {
    // smpnew hands out the lowest free slot, so this succeeds only while slot 0 is free: the
    // clipboard comes before the samples.
    if (smpnew() != kClipboard) return false;
    store.SampleTable[kClipboard].Name = "<ClipBoard>";
    store.SampleTable[kClipboard].Size = 0;
    touchfirst(kClipboard);
    requestlists(kListMemory);
    requestinfo(kInfoTitles);
    return true;
}

NamedResult smpnamed(const char* name) {
    // Tested before smpnew, so that a refused name takes neither a slot nor a chunk.
    if (nameinuse(name)) return {Named::NameInUse};
    int s = smpnew();
    if (s < 0) return {Named::NoSlot};
    SampleSlot& slot = store.SampleTable[s];
    slot.Name = name;
    smpsetfile(s, name);
    slot.Size = 0;
    slot.Header.setRate(store.SampleTable[kNoSample].Header.Rate());
    touchfirst(s);
    requestlists(kListMemory);
    requestinfo(kInfoTitles);
    return {Named::Made, int16_t(s)};
}

// Closes the gap by moving each later slot down one: with 3 removed, the sample in 4 becomes 3.
// Sample numbers held elsewhere go stale here, which is why the two callbacks are told. Slot 0 is
// refused, so the clipboard stays where it is.
void smpremove(int s) {
    if (s < 1 || s >= kSlots || store.SampleTable[s].Zoom == 0) return;
    // The chunks are cut while s still names this sample; after the move below it names the next
    // one.
    chunkcut(s, 0);
    requestinfo(kInfoTitles);
    requestlists(kListsAll);
    requestwindows(kRedrawAll);
    for (int i = s; i < kSlots - 1; ++i) store.SampleTable[i] = std::move(store.SampleTable[i + 1]);
    // Moving a slot only copies its Zoom, so the last one would still count as taken. For s = 63
    // the loop does nothing and these two lines do the removal.
    store.SampleTable[kSlots - 1].Zoom = 0;
    store.SampleTable[kSlots - 1].Chunks.clear();
    windowrenumberer(s);
    removedlistener(s);
}

// A null listener puts the do-nothing function back, so the pointer is never null.
void set_sample_removed_listener(void (*listener)(int s)) { removedlistener = listener ? listener : ignoreremoval; }
void set_window_renumberer(void (*renumberer)(int s)) { windowrenumberer = renumberer ? renumberer : ignoreremoval; }

void smpclear(int s) {
    if (s < 0 || s >= kSlots || store.SampleTable[s].Zoom == 0) return;
    SampleSlot& slot = store.SampleTable[s];
    chunkcut(s, 1);
    slot.Size = 0;
    slot.Zoom = 1;
    slot.AreaStart = -1;
    int32_t remaining;
    // When the chunk cannot be had the silence is left out, but the sample is still emptied.
    if (uint8_t* p = chunkaccess(1, s, 0, &remaining, Access::Write)) std::memset(p, kSilence, size_t(remaining));
    redrawsample(s);
    // With Size now 0 this brings the cursor and both loop points to 0.
    smpclamp(s);
}

// Needed whenever Size may have shrunk. With Size 100, a cursor at 150 goes to 100 and an area
// 20..150 becomes 20..99.
void smpclamp(int s) {
    SampleSlot& slot = store.SampleTable[s];
    auto clamp = [](int32_t& v, int32_t last) { v = v < 0 ? 0 : v > last ? last : v; };
    // The cursor may stand after the last byte; an area covers bytes, so it ends at the last.
    clamp(slot.Pos, slot.Size);
    slot.Header.clampLoop(slot.Size);
    if (slot.AreaStart == -1) return;
    // An empty sample has no last byte to end an area on, as Size - 1 would be -1, so the area is
    // dropped.
    if (slot.Size == 0) {
        slot.AreaStart = slot.AreaEnd = -1;
        return;
    }
    clamp(slot.AreaStart, slot.Size - 1);
    clamp(slot.AreaEnd, slot.Size - 1);
}

void smpview(int s) {
    if (s < 0 || s >= kSlots) return;
    SampleSlot& slot = store.SampleTable[s];
    slot.DispStart = 0;
    // Bytes per column, rounded up so that the whole sample fits: 592 bytes give 1, 1000 give 2.
    // The sum is made in 64 bits because a large Size plus 591 could overflow 32.
    int64_t zoom = (int64_t(slot.Size) + kWindowColumns - 1) / kWindowColumns;
    // An empty sample gives 0, which would mark the slot free, so the least is 1.
    slot.Zoom = zoom < 1 ? 1 : int32_t(zoom);
}

// The null record counts as the slot its Alias names, which smpnull makes the clipboard, so
// redrawsample for slot 0 also reaches a window showing no sample.
int smpsame(int a, int b) {
    if (a == kNoSample) a = store.SampleTable[kNoSample].Alias;
    if (b == kNoSample) b = store.SampleTable[kNoSample].Alias;
    return a == b ? 1 : 0;
}

void redrawsample(int s) {
    if (smpsame(app.WindowSample[0], s)) requestwindows(kRedrawUpper);
    if (smpsame(app.WindowSample[1], s)) requestwindows(kRedrawLower);
}

int markcolumn(int16_t w, int32_t p) {
    if (app.WindowSample[w] == kNoSample) return -1;
    const SampleSlot& slot = store.SampleTable[app.WindowSample[w]];
    // A free slot's Zoom of 0 would also be the divisor below.
    if (slot.Zoom == 0) return -1;
    // With Size 1000, DispStart 100 and Zoom 2, position 1200 is taken as 1000 and lands in column
    // 450.
    int32_t c = ((p > slot.Size ? slot.Size : p) - slot.DispStart) / slot.Zoom;
    return c >= 0 && c < kWindowColumns ? int(c) : -1;
}

void smpsetpos(int w, int32_t p) {
    SampleSlot& slot = store.SampleTable[app.WindowSample[w]];
    // A window without a sample has no position to set.
    if (app.WindowSample[w] == kNoSample || slot.Zoom == 0) return;
    // The XOR marker is moved only when its column changes; the position always is.
    bool moves = markcolumn(int16_t(w), p) != markcolumn(int16_t(w), slot.Pos);
    // Drawing an XOR marker twice removes it, so the first call has to run while Pos is still the
    // old position and the second after it is set.
    if (moves) redrawcursor(int16_t(w));
    slot.Pos = p;
    if (moves) redrawcursor(int16_t(w));
}

NameRule smpname(const char* text) {
    std::string_view name = text;
    if (name.empty() || name.size() > kNameBytes || name == "." || name == "..") return NameRule::Illegal;
    for (char ch : name) {
        // Where char is signed, bytes from 128 up are negative and would count as control
        // characters; unsigned, names with accented letters pass.
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '/' || c < 32 || c == 127) return NameRule::Illegal;
    }
    if (nameinuse(text)) return NameRule::InUse;
    return NameRule::Usable;
}

void smpmodified(int s) {
    if (s <= kClipboard || s >= kSlots || store.SampleTable[s].Zoom == 0) return;
    // The list is asked for only when the flag turns on, so repeated edits do not request it
    // again.
    if (!store.SampleTable[s].Modified) requestlists(kListMemory);
    store.SampleTable[s].Modified = true;
}

void smpsetname(int s, const std::string& name) { store.SampleTable[s].Name = name; }

void smpsetsize(int s, int32_t size) { store.SampleTable[s].Size = size; }

void smpnull(int32_t default_rate) {
    SampleSlot& null = store.SampleTable[kNoSample];
    null.Size = 0;
    // Zoom 0 makes the tests for a free slot, as in markcolumn, hold for the null record too.
    null.Zoom = 0;
    null.AreaStart = -1;
    null.Alias = 0;
    null.Header.setRate(default_rate);
}

void smpsetheader(int s, const SampleHeader& header) { store.SampleTable[s].Header = header; }

void smpshow(int s, int32_t dispstart, int32_t zoom) {
    store.SampleTable[s].DispStart = dispstart;
    // Zoom must not be 0 here, or the slot would count as free.
    store.SampleTable[s].Zoom = zoom;
}

void smpsetcursor(int s, int32_t p) { store.SampleTable[s].Pos = p; }

void smpnoarea(int s) { store.SampleTable[s].AreaStart = store.SampleTable[s].AreaEnd = -1; }

void smphilite(int s, int16_t start, int16_t end) {
    store.SampleTable[s].HiliteStart = start;
    store.SampleTable[s].HiliteEnd = end;
}

void smpunmark(int s) { store.SampleTable[s].Marked = 0; }

// Only the mark of use is cleared: Names and Chunks stay in the slots, and no chunk is cut.
void smpfreeall() {
    for (int s = 0; s < kSlots; ++s) store.SampleTable[s].Zoom = 0;
}

void smpsaved(int s) { smpsetmodified(s, false); }

void smpsetmodified(int s, bool modified) {
    if (s < 0 || s >= kSlots || store.SampleTable[s].Modified == modified) return;
    store.SampleTable[s].Modified = modified;
    requestlists(kListMemory);  // which marks it
}

void setsamplerate(int s, int32_t rate) {
    // kNoSample equals kSlots and is turned away here, so the default rate changes only through
    // smpnull. An equal rate returns before smpmodified and leaves the sample unmodified.
    if (s < 0 || s >= kSlots || store.SampleTable[s].Header.Rate() == rate) return;
    store.SampleTable[s].Header.setRate(rate);
    smpmodified(s);
}

std::string smpunsaved() {
    std::string names;
    for (int s = kClipboard + 1; s < kSlots; ++s) {
        const SampleSlot& slot = store.SampleTable[s];
        if (slot.Zoom == 0 || !slot.Modified) continue;
        if (!names.empty()) names += ", ";
        names += slot.Name;
    }
    return names;
}
