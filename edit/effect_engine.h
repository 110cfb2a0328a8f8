#pragma once
// The effect engine: the range to work on, one or two byte streams walked through the sample
// in runs that end at chunk windows, a per-byte operation applied in place, progress, ESC.
// Each effect is a unit: a set-up (prompts, streams, parameters, passes), an operation and
// an optional finishing step.
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

// One stream's place in a sample; dir 0 = not in use (stream B only). A stream the operation
// only reads is reached as it is, without the copy an undo step's chunks get for writing; one
// it fills (below) gets new chunks for those without their bytes.
struct Stream {
    int sample;
    int32_t pos, first, last;
    int dir;
    bool readonly = false;
    bool fills = false;
};

// A run's view of one stream: indices back..forward around p are usable, pos is p's
// position; the operation sets advance to the signed number of bytes it moved. A filled
// stream's bytes are read through in (from the run's start forward), else in is p.
struct Window {
    uint8_t* p;
    int32_t pos, back, forward;
    int32_t advance;
    const uint8_t* in;
};

struct EffectState;
using Operation = void (*)(EffectState&, Window& a, Window& b);

enum class Setup { Go, Stop };

// How the operation writes its streams: in place; whole, when stream A is the only one: every
// byte of each run written from the bytes read through Window::in, none read back (eachbyte,
// filterbytes); mirrored, with stream B walking down towards A: every byte of both runs
// written from those read through both streams' in (eachmirror); or ahead, stream B a
// distance ahead of A in the same sample (or, for DigFix, a byte behind it), which A only
// reads: every byte of B's run written from those read through B's in and A's run, A reading
// back what B has written (eachahead);
// or behind, stream B walking behind A, which only reads (below it forward, above it walking
// down), and written from A's bytes, and where it averages from its own read through B's in
// (the interpolating walks). A chunk an undo step holds then gets a new one without a copy
// first; what a run leaves of a stream's window keeps its old bytes.
enum class Writes { InPlace, Whole, Mirrored, Ahead, Behind };

struct EffectUnit {
    int16_t id;
    Setup (*setup)(EffectState&);
    Operation operation;           // null: "Command not implemented."
    void (*finish)(EffectState&);  // after the last pass, when it completed
    Writes writes = Writes::InPlace;
};

constexpr int kKeepBytes = 4096;

struct EffectState {
    int sample;  // the active window's sample
    int passes, pass;
    int32_t start, end, length;  // the range, read afresh for every pass
    Stream A, B;
    Operation operation;

    // Runs in a row that moved no stream: the pass gives up after a few.
    int stall;
    // An operation has run, so bytes may have changed.
    bool operated = false;

    // Interpolation: the source byte below the point (128 at the start of each pass), the
    // fraction accumulator, step parts, mode; prev still to take from stream A's first byte
    // (the pass's first run, or a run after a step past a window); and the source bytes the
    // backward walk has overwritten but may still read (positions keptlow..kepthigh, the
    // last kKeepBytes of them).
    int16_t prev;
    uint32_t f;
    int32_t stepint;
    uint32_t stepfrac;
    bool averaging;
    bool seedpending;
    int32_t keptlow, kepthigh;
    uint8_t keep[kKeepBytes];

    // The chunks reservechunks grew, from position from up to the one that holds last, came
    // without their bytes: what stream B has not written of them becomes silence at the end.
    struct Growth {
        bool blank = false;
        int32_t from = 0, last = 0;
    } growth;

    // The running unit's own state: a struct of the unit's file, made with its initial values
    // at its first use in the effect.
    template <typename T>
    T& own() {
        static_assert(sizeof(T) <= kOwnBytes && alignof(T) <= alignof(std::max_align_t));
        static_assert(std::is_trivially_destructible_v<T>);
        if (owntype != &kOwnTag<T>) {
            new (ownbytes) T{};
            owntype = &kOwnTag<T>;
        }
        return *std::launder(reinterpret_cast<T*>(ownbytes));
    }

private:
    static constexpr size_t kOwnBytes = 512;
    template <typename T>
    static constexpr char kOwnTag = 0;
    alignas(std::max_align_t) unsigned char ownbytes[kOwnBytes];
    const char* owntype = nullptr;
};

// Runs the unit on the active window's sample, ending with the redraw requests and the trim.
void runeffect(const EffectUnit& unit);

// Set-up helpers shared by the units.
// The prompt through asknumberdef; false when cancelled.
bool prompt(int32_t* value, int32_t preset, const char* text, int32_t lo, int32_t hi);
// The streams the set-up has made are too short: the engine refuses them, so a set-up checks
// this before it changes the sample.
bool toosmall(const EffectState& e);
// The range's last byte: without an area the range ends at Size, one past it.
int32_t rangelast(const EffectState& e);
// Stream A from the range's start forward and B from its last byte backward, to the middle.
Setup mirrorstreams(EffectState& e);
// The range is the whole sample, else the refusal is shown.
bool entiresample(const EffectState& e);
// Makes the sample's chunks reach position last, before anything changes; false (with the
// message that the sample is unchanged) when memory ran out. The new chunks are not given
// silence first: stream B is to write them, and what it leaves of them gets silence when the
// effect ends.
bool reservechunks(EffectState& e, int32_t last);
// What a right-button press at the left edge of the window does: Pos to DispStart, a loop
// point near it moves there.
void leftedgestep(int sample);
// VIEW ALL on the active window.
void viewall(EffectState& e);

extern const char* const kOutOfMemory;

inline uint8_t clampbyte(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }
