#pragma once
// The sample table's slots (store.SampleTable, store/state.h): slot 0 the clipboard, 1..63
// samples, 64 the null record ("no sample").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/app.h"

constexpr int kClipboard = 0;
constexpr int kSlots = 64;  // usable slots 0..63
constexpr int kWindowColumns = 592;
constexpr int kHeaderBytes = 80;

// The sample file header image; the live loop points, loop switch and rate live in it.
struct SampleHeader {
    uint8_t bytes[kHeaderBytes];

    int32_t get32(int at) const {
        return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                       uint32_t(bytes[at + 3]) << 24);
    }
    void set32(int at, int32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(uint32_t(v) >> (8 * i));
    }
    int32_t LoopStart() const { return get32(20); }
    int32_t LoopEnd() const { return get32(24); }
    bool LoopSet() const { return bytes[31] & 1; }
    uint8_t Packing() const { return bytes[29]; }
    int32_t Rate() const { return get32(32); }
    void setLoopStart(int32_t v) { set32(20, v); }
    void setLoopEnd(int32_t v) { set32(24, v); }
    void setLoopSet(bool on) { bytes[31] = uint8_t((bytes[31] & ~1) | (on ? 1 : 0)); }
    void setRate(int32_t v) { set32(32, v); }
    // Both loop points onto bytes of a sample of size bytes (0 when it has none), so that a
    // loop read from a file or left behind by a shorter sample never reaches past it.
    void clampLoop(int32_t size) {
        int32_t last = size > 0 ? size - 1 : 0;
        auto inside = [last](int32_t v) { return v < 0 ? 0 : v > last ? last : v; };
        setLoopStart(inside(LoopStart()));
        setLoopEnd(inside(LoopEnd()));
    }
};

struct SampleSlot {
    // Names hold what the file system holds; views cut them to their fields.
    std::string Name;
    std::string FileName;
    // FileName from the root, as it was when FileName was set: the file's identity, whatever
    // folder is current later. Set with FileName by smpsetfile.
    std::string Path;
    int32_t FChunk;
    std::vector<int32_t> Chunks;  // the sample's chunks in order, FChunk first: a position's chunk at once
    int32_t DispStart;
    int32_t DispEnd;
    int32_t Size;
    int32_t Pos;
    int32_t AreaStart;  // -1: no area
    int32_t AreaEnd;
    int16_t HiliteStart;  // -1: no highlight drawn
    int16_t HiliteEnd;
    int32_t Zoom;  // 0: slot free
    uint8_t Marked;
    int8_t Alias;
    // The bytes, length, loop or rate differ from the file's (or there is no file yet):
    // set by smpmodified, cleared by a load (a new slot) and a save.
    bool Modified = false;
    SampleHeader Header;
};

int smpnew();
// Sample s's FileName and Path: name as given, from the current folder.
void smpsetfile(int s, const std::string& name);
// The same for a file the user knows by name and that is found at path, from the current
// folder (a sample read again from its file after the folder changed).
void smpsetfile(int s, const std::string& name, const std::string& path);
// Whether sample s was loaded from, or saved to, the file at path (from the current folder).
bool smpisfile(int s, const std::string& path);
// The Name of a sample loaded from path: the file's own name, or, where a sample in memory has
// that Name already, the path as given ("snd/E.SMP", and "./E.SMP" for a file of the current
// folder), else the whole path from the root.
std::string smploadname(const std::string& path);
// Makes the clipboard, empty, in slot 0; false when its slot cannot be had.
bool smpclip();
// A new empty sample called name (its FileName too) at the default rate, or why there is none:
// a sample in memory has that Name already (names differ in case as files do), or no slot can be
// had.
enum class Named { Made, NameInUse, NoSlot };
struct NamedResult {
    Named outcome = Named::NoSlot;
    int16_t sample = kNoSample;  // the new sample, else the null record

    bool operator==(const NamedResult&) const = default;
};
NamedResult smpnamed(const char* name);
void smpremove(int s);
// Told of each sample smpremove took out, after the later slots moved down (the SM list and
// the sound engine follow); core/ installs it at start-up.
void set_sample_removed_listener(void (*listener)(int s));
// Told first, so that the windows follow the slots they showed; views/ owns the windows.
void set_window_renumberer(void (*renumberer)(int s));
void smpclear(int s);
void smpclamp(int s);
void smpview(int s);
int smpsame(int a, int b);
// Asks the main loop to redraw each window that shows sample s.
void redrawsample(int s);
// The column where window w draws a mark (the cursor, a loop bracket) for position p, a
// position past the end taken as the end; -1 when it draws none.
int markcolumn(int16_t w, int32_t p);
void smpsetpos(int w, int32_t p);
// Sample s's Name, as the user calls it; its file name is smpsetfile's.
void smpsetname(int s, const std::string& name);
// Sample s's length in bytes as its chunks now hold it; the chunks themselves are the caller's.
void smpsetsize(int s, int32_t size);
// Every slot free, the clipboard's too; the null record past them is left as it is.
void smpfreeall();
// The null record: no bytes, no slot in use, no area; it stands for the clipboard's slot and
// carries the default rate.
void smpnull(int32_t default_rate);
// The other folders write the fields of a slot that the store owns through these (the store
// keeps the table: scripts/state-owners). Sample s's header, as a whole.
void smpsetheader(int s, const SampleHeader& header);
// Where the windows show sample s from, and how many bytes a column.
void smpshow(int s, int32_t dispstart, int32_t zoom);
// The cursor at p, not drawn (smpsetpos moves a window's, drawn).
void smpsetcursor(int s, int32_t p);
// No area marked.
void smpnoarea(int s);
// The columns start..end the window shows inverted for the area (-1: none yet).
void smphilite(int s, int16_t start, int16_t end);
// Not marked for an order string.
void smpunmark(int s);
// A sample's name as a file name: usable; illegal, breaking the file system's rules (1..255
// bytes, no "/", no control characters, neither "." nor ".."); or in use, a sample in memory
// having it already (names differ in case as files do).
constexpr size_t kNameBytes = 255;
enum class NameRule { Usable, Illegal, InUse };
NameRule smpname(const char* text);
// Every command that changes a sample's bytes, length, loop or rate calls this; the
// clipboard is scratch space and never counts as unsaved work.
void smpmodified(int s);
// The sample now matches its file.
void smpsaved(int s);
// The flag as the undo history knows it: as it was before a change that changed nothing, or
// in the state a step gives back.
void smpsetmodified(int s, bool modified);
// A sample's rate; a changed one is a modification. No-op for kNoSample.
void setsamplerate(int s, int32_t rate);
// The names of the modified samples, ", " between them; empty when none is.
std::string smpunsaved();

// Names and paths are compared ignoring the case of the ASCII letters only.
bool equalnocase(std::string_view a, std::string_view b);
