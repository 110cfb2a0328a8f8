#include "edit/effect_engine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gfx/keyboard.h"
#include "model/app.h"
#include "model/dialogs.h"
#include "model/pump.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"

const char* const kOutOfMemory = "Out of memory! Operation aborted.\nSample may be partially corrupted!";
// Memory ran out before the effect changed anything.
const char* const kOutOfMemoryUnchanged = "Out of memory! Operation aborted.\nThe sample is unchanged.";

namespace {

constexpr int kStallRuns = 4;
constexpr int64_t kReserveStep = int64_t(16) << 20;

bool passed(const Stream& s) { return s.dir > 0 ? s.pos > s.last : s.pos < s.last; }

void startpass(EffectState& e) {
    const SampleSlot& s = store.SampleTable[e.sample];
    if (s.AreaStart == -1) {
        e.start = 0;
        e.end = s.Size;
    } else {
        e.start = s.AreaStart;
        e.end = s.AreaEnd;
    }
    e.length = std::abs(e.end - e.start);
    e.A = Stream{e.sample, e.start, e.start, e.end, 1};
    e.B = Stream{e.sample, e.start, e.start, e.end, 0};
}

int percent(const EffectState& e) {
    // 64 bits: the distances of a grown sample times 100 pass 32 bits.
    auto term = [](const Stream& s, int64_t weight) {
        int64_t span = std::abs(int64_t(s.last) - s.first);
        return 50 * weight * std::abs(int64_t(s.last) - s.pos) / span;
    };
    int64_t p = int64_t(e.pass + 1) * 100;
    if (e.B.dir)
        p -= term(e.A, 1) + term(e.B, 1);
    else
        p -= term(e.A, 2);
    return int(p / e.passes);
}

// The channel a filled stream's writing span takes: stream B's, which is not in use then.
constexpr int kFillChannel = 2;

// A filled stream's run, at most most bytes on from its position (down, for one walking down):
// its bytes reached for reading through inchannel, then the span they are written to, no
// longer than what was read, so that every chunk it gets without its bytes is filled.
bool fillwindow(int inchannel, int channel, const Stream& s, int32_t most, Window& w) {
    int32_t back, forward;
    w.in = chunkspan(inchannel, s.sample, s.pos, s.last, &back, &forward, Access::Read);
    if (!w.in) return false;
    const int32_t run = std::min(most, s.dir > 0 ? forward : -back);
    w.p = chunkspan(channel, s.sample, s.pos, s.pos + s.dir * run, &w.back, &w.forward, Access::Fill);
    if (s.dir > 0)
        w.forward = std::min(w.forward, run);
    else
        w.back = std::max(w.back, -run);
    return w.p != nullptr;
}

// The bytes of a filled run past those the operation wrote (advance of them) get their old
// bytes: no new chunk keeps bytes it was never given.
void keeprest(const Window& w, int dir) {
    if (w.in == w.p) return;
    const int32_t from = dir > 0 ? w.advance : w.back, until = dir > 0 ? w.forward : w.advance;
    if (from <= until) std::memmove(w.p + from, w.in + from, size_t(until - from + 1));
}

// How far on from its position a stream may go (down, for one walking down).
int32_t reach(const Stream& s) { return s.dir > 0 ? s.last - s.pos : s.pos - s.last; }

// The window of a stream written in place or only read, at most most bytes on.
bool window(int channel, const Stream& s, int32_t most, Window& w) {
    w.pos = s.pos;
    w.advance = 0;
    w.p = chunkspan(channel, s.sample, s.pos, s.last, &w.back, &w.forward, s.readonly ? Access::Read : Access::Write);
    if (s.dir > 0 && most < w.forward) w.forward = most;
    if (s.dir < 0 && -most > w.back) w.back = -most;
    w.in = w.p;
    return w.p != nullptr;
}

// Whether the stream's run is filled: a stream the operation only reads is not.
bool filled(const Stream& s) { return s.fills && !s.readonly; }

// A filled stream's window: its bytes read through inchannel, the run written through channel.
// With kInPlaceOnly they are read only where they lie in place (no channel is left for them),
// else the stream is written in place.
bool filledwindow(int inchannel, int channel, const Stream& s, int32_t most, Window& w) {
    if (!filled(s)) return window(channel, s, most, w);
    w.pos = s.pos;
    w.advance = 0;
    if (fillwindow(inchannel, channel, s, most, w)) return true;
    return inchannel == kInPlaceOnly && window(channel, s, most, w);
}

// How far stream B, ahead of A in the same sample, may run: as far as A's run where that does
// not reach B (or B is where A is, and A reads B's bytes before they are written), else as far
// as B goes, A's bytes from B's position on being those the run writes first.
int32_t aheadmost(const Stream& b, const Window& a) {
    const int32_t d = b.pos - a.pos;
    return d > 0 && a.forward >= d - 1 ? reach(b) : std::min(reach(b), a.forward);
}

// How far stream B, written behind A from A's bytes a step apart, may run: as far as the
// outputs A's run can give at most, so that the run ends where A's does; the few bytes of B's
// run past them keep their old bytes.
int32_t behindmost(const EffectState& e, const Window& a) {
    const int64_t step = int64_t(e.stepint) * 65536 + e.stepfrac;
    const int32_t bytes = e.A.dir > 0 ? a.forward + 1 : 1 - a.back;
    const int64_t outputs = step > 0 ? int64_t(bytes) * 65536 / step : reach(e.B);
    return int32_t(std::clamp<int64_t>(outputs, 0, reach(e.B)));
}

// A filled stream B that walks up past its sample's end would grow the sample a chunk a run,
// and have a span of that one chunk each run: the chunks on its way to the end of its span
// group (or to its last position) are grown first, with the silence its own growth gives
// them. Where memory runs out on the way its span is only shorter.
void growahead(const Stream& s) {
    constexpr int64_t kGroupBytes = int64_t(kSpanChunks) * kChunkBytes;
    if (s.dir < 0) return;
    const int64_t held = int64_t(store.SampleTable[s.sample].Chunks.size()) * kChunkBytes;
    const int64_t target = std::min<int64_t>(s.last, (s.pos / kGroupBytes + 1) * kGroupBytes - 1);
    int32_t remaining;
    if (target >= held) chunkaccess(2, s.sample, int32_t(target), &remaining);
}

// The run's windows. Mirrored streams both fill where their bytes lie in place (no channel is
// left to read them through otherwise): B first, cut to what A's bytes in place give, then A cut
// to B's run. Stream B ahead of or behind A is cut to what A's run gives it; it reads its bytes
// through channel 2 and is written through channel 3. A second stream past its last position
// gets none: it has nothing left to give, and the run is one of 0.
bool windows(const EffectState& e, Writes writes, bool bdone, Window& a, Window& b) {
    if (!e.B.dir)
        return filled(e.A) ? filledwindow(1, kFillChannel, e.A, reach(e.A), a) : window(1, e.A, reach(e.A), a);
    if (e.A.fills) {
        int32_t most = std::min(reach(e.A), reach(e.B)), back, forward;
        if (chunkspan(kInPlaceOnly, e.A.sample, e.A.pos, e.A.last, &back, &forward, Access::Read))
            most = std::min(most, forward);
        // A is not reached when B's run cannot be had, as no run would fill what it gets.
        if (!bdone && !filledwindow(kInPlaceOnly, 2, e.B, most, b)) return false;
        if (filledwindow(kInPlaceOnly, 1, e.A, std::min(reach(e.A), -b.back), a)) return true;
        keeprest(b, e.B.dir);
        return false;
    }
    if (!bdone && e.B.fills) growahead(e.B);
    const bool aok = window(1, e.A, reach(e.A), a);
    if (bdone) return aok;
    if (e.B.fills)
        return aok && filledwindow(2, 3, e.B, writes == Writes::Ahead ? aheadmost(e.B, a) : behindmost(e, a), b);
    return window(2, e.B, reach(e.B), b) && aok;
}

// After a stop, the sample keeps no Size beyond the chunks it can have.
void holdsize(int sample) {
    SampleSlot& s = store.SampleTable[sample];
    if (s.Size <= 0) return;
    int32_t remaining;
    if (chunkaccess(1, sample, s.Size - 1, &remaining, Access::Write)) return;
    int64_t held = int64_t(s.Chunks.size()) * kChunkBytes;
    if (held < s.Size) smpsetsize(sample, int32_t(held));
}

// NoMemory: a stream's window could not be had.
enum class Pass { Done, Ended, Stopped, NoMemory };

// The walk of the whole sample reaches one byte past its end, which no chunk may hold: with
// only that byte left, the pass has done every byte of the sample.
bool onlypastend(const EffectState& e) {
    return e.A.dir > 0 && e.A.pos == e.A.last && e.A.last >= store.SampleTable[e.sample].Size &&
           (!e.B.dir || passed(e.B));
}

Pass runpass(const EffectUnit& unit, EffectState& e) {
    startpass(e);
    if (unit.setup && unit.setup(e) == Setup::Stop) return Pass::Ended;
    e.A.fills = e.B.dir ? unit.writes == Writes::Mirrored : unit.writes == Writes::Whole;
    e.B.fills = e.B.dir &&
                (unit.writes == Writes::Ahead || unit.writes == Writes::Mirrored || unit.writes == Writes::Behind);
    e.prev = 128;
    e.stall = 0;
    if (toosmall(e)) {
        msgbox("Selected area too small.");
        return Pass::Ended;
    }
    e.A.pos = e.A.first;
    e.B.pos = e.B.first;
    while (!passed(e.A) && e.stall < kStallRuns) {
        showprogress("Processing...\n%i%% done", percent(e));
        if (escapestop()) {
            msgbox("Operation aborted.\nSample may be partially corrupted");
            return Pass::Stopped;
        }
        if (!e.operation) {
            msgbox("Command not implemented.\n");
            return Pass::Stopped;
        }
        Window a{}, b{};
        const bool bdone = e.B.dir && passed(e.B);
        if (!windows(e, unit.writes, bdone, a, b)) return onlypastend(e) ? Pass::Done : Pass::NoMemory;
        if (!bdone) {
            e.operation(e, a, b);
            e.operated = true;
        }
        keeprest(a, e.A.dir);
        keeprest(b, e.B.dir);
        e.A.pos += a.advance;
        e.B.pos += b.advance;
        // Runs in a row where a stream stood still end the pass: a stream at its last position
        // stands still for good, while one that waits a run for the other moves on after it.
        bool stood = a.advance == 0 || (e.B.dir && b.advance == 0);
        e.stall = stood ? e.stall + 1 : 0;
    }
    return Pass::Done;
}

// Silence into the sample's bytes from..last.
void silence(int sample, int32_t from, int32_t last) {
    for (int32_t at = from, remaining; at <= last; at += remaining) {
        uint8_t* p = chunkaccess(1, sample, at, &remaining, Access::Write);
        if (!p) return;
        remaining = std::min(remaining, last - at + 1);
        std::memset(p, kSilence, size_t(remaining));
    }
}

// What stream B, walking down from the reserved last byte, has not written of the chunks grown
// without their bytes gets silence: all of them as the chunks held it are silence as before.
void silencegrowth(const EffectState& e) {
    if (!e.growth.blank) return;
    const int32_t top = (e.growth.last / kChunkBytes + 1) * kChunkBytes - 1;
    silence(e.sample, std::max(e.growth.from, e.B.first + 1), top);
    silence(e.sample, e.growth.from, std::min(e.B.pos, e.B.first));
}

}  // namespace

void runeffect(const EffectUnit& unit) {
    EffectState e{};  // every field zero, as each unit's set-up expects
    e.sample = app.WindowSample[app.ActiveWindow];
    e.passes = 1;
    e.operation = unit.operation;
    const SampleSlot& s = store.SampleTable[e.sample];
    const SampleHeader header = s.Header;
    const int32_t size = s.Size;
    Pass result = Pass::Done;
    for (e.pass = 0; e.pass < e.passes && result == Pass::Done; ++e.pass) result = runpass(unit, e);
    if (result == Pass::NoMemory) {
        // Said as it is: refused with the sample as it was, or stopped part way.
        bool unchanged = !e.operated && s.Size == size && std::memcmp(s.Header.bytes, header.bytes, kHeaderBytes) == 0;
        msgbox("%s", unchanged ? kOutOfMemoryUnchanged : kOutOfMemory);
        result = unchanged ? Pass::Ended : Pass::Stopped;
    }
    if (result == Pass::Ended) {
        vmtrimcurrent();  // gives back what a refused set-up may have reserved
        return;
    }
    silencegrowth(e);
    smpmodified(e.sample);
    if (result == Pass::Done && unit.finish) unit.finish(e);
    if (result == Pass::Stopped) holdsize(e.sample);
    redrawsample(e.sample);
    requestinfo(kInfoTitles);
    vmtrimcurrent();
}

bool prompt(int32_t* value, int32_t preset, const char* text, int32_t lo, int32_t hi) {
    *value = asknumberdef(preset, text, lo, hi);
    return *value != kNumberCancel;
}

bool toosmall(const EffectState& e) { return e.A.first == e.A.last || (e.B.dir && e.B.first == e.B.last); }

int32_t rangelast(const EffectState& e) { return store.SampleTable[e.sample].AreaStart == -1 ? e.end - 1 : e.end; }

Setup mirrorstreams(EffectState& e) {
    int32_t last = rangelast(e);
    int32_t mid = (e.start + last) / 2;
    e.A = Stream{e.sample, e.start, e.start, mid, 1};
    e.B = Stream{e.sample, last, last, mid, -1};
    return Setup::Go;
}

bool entiresample(const EffectState& e) {
    if (e.start == 0 && e.end == store.SampleTable[e.sample].Size) return true;
    msgbox("For this command, the entire sample must be selected");
    return false;
}

// Hundreds of MiB of new chunks take a second to make: they are made a step at a time with
// the pump between, so that the window stays alive, and Esc (as in the effect's runs) or a
// close request is heard meanwhile.
bool reservechunks(EffectState& e, int32_t last) {
    const int sample = e.sample;
    bool reached = last >= 0 && last < kMaxSampleBytes;
    const int64_t held = int64_t(store.SampleTable[sample].Chunks.size()) * kChunkBytes;
    if (reached && last >= held) e.growth = EffectState::Growth{true, int32_t(held), last};
    for (int64_t at = kReserveStep - 1; reached && at < last; at += kReserveStep) {
        reached = vmgrowblank(sample, int32_t(at));
        workpump();
        if (escapestop()) {
            msgbox("Operation aborted.\nThe sample is unchanged.");
            return false;
        }
    }
    if (reached && vmgrowblank(sample, last)) return true;
    msgbox("%s", kOutOfMemoryUnchanged);
    return false;
}

void leftedgestep(int sample) {
    SampleSlot& s = store.SampleTable[sample];
    int32_t p = s.DispStart;
    s.Pos = p;
    int32_t near = 4 * int32_t(s.Zoom);
    if (std::abs(p - s.Header.LoopStart()) < near)
        s.Header.setLoopStart(p);
    else if (std::abs(p - s.Header.LoopEnd()) < near)
        s.Header.setLoopEnd(p);
}

void viewall(EffectState& e) {
    smpview(e.sample);
    requestwindows(kRedrawActive);
    requestinfo(kInfoLines);
}
