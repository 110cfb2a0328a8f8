// The pump: tops the ring up behind the DMA position, at most 4096 bytes a call, keeping
// 256 bytes clear in front of it, and follows the audible position.
#include "driver/driver.h"
#include "gfx/attributes.h"
#include "gfx/mouse.h"
#include "gfx/text.h"
#include "gui/buttons.h"
#include "model/app.h"
#include "model/config.h"
#include "model/dialogs.h"
#include "model/engine.h"
#include "model/redraw.h"
#include "model/smlist.h"
#include "sound/digitizer.h"
#include "sound/mixer.h"
#include "sound/scopeview.h"
#include "sound/state.h"
#include "store/samples.h"
#include "store/vm.h"

namespace {

constexpr int kSoundChannel = 3;
// How far past the lead-in the DMA position goes before the audible position may fall below
// where playing started (a loop's wrap).
constexpr int32_t kStartClampMargin = 452;

void shiftmarks() {
    for (int i = 0; i < kMarks - 1; ++i) {
        engine.markkind[i] = engine.markkind[i + 1];
        engine.markstart[i] = engine.markstart[i + 1];
        engine.markend[i] = engine.markend[i + 1];
        engine.markidx[i] = engine.markidx[i + 1];
    }
    engine.markkind[kMarks - 1] = 0;
}

int16_t smslot(int16_t index) { return index < sm.SmCount && sm.SmEntry[index] >= 0 ? sm.SmEntry[index] : -1; }

// Positions are worked out in 64 bits: a range at the ends of the 32-bit span must not wrap.
void audibleposition(int64_t temppos) {
    if (engine.smplaying) {
        int16_t slot = smslot(engine.smpos);
        if (slot < 0) {
            engine.truepos = 0;
            return;
        }
        int64_t p = temppos;
        while (p < 0) {
            int32_t size = SampleTable[slot].Size;
            if (size <= 0) {
                p = 0;
                break;
            }
            p += size;
        }
        engine.truepos = int32_t(p);
        return;
    }
    int64_t p = temppos < engine.startclamp ? engine.startclamp : temppos;
    if (zstate.zdmapos > engine.leadin + kStartClampMargin) engine.startclamp = -999999;
    int64_t span = int64_t(engine.rangeend) - engine.rangestart;
    if (p < engine.rangestart)
        p = span > 0 ? p + ((engine.rangestart - p + span - 1) / span) * span : engine.rangestart;
    engine.truepos = int32_t(p);
}

void markerstep() {
    int16_t kind = engine.markkind[0] & 0x7F;
    if (kind == 0) {
        shiftmarks();
        return;
    }
    uint16_t dma = zstate.zdmapos;
    bool fires = kind == 1 ? engine.markstart[0] <= dma && dma <= engine.markend[0]
                           : dma <= engine.markend[0] || dma >= engine.markstart[0];
    if (engine.markkind[0] & 0x80) {
        if (!fires) engine.markkind[0] &= 0x7F;
        return;
    }
    if (!fires) return;
    engine.smpos = engine.markidx[0];
    engine.curplaysmp = smslot(engine.smpos);
    redrawsmlist();
    shiftmarks();
}

// Where a new marker goes: behind the last one queued. Entries shorter than one feed end
// several times between two marker steps, and each must keep its marker to be highlighted;
// a full queue gives up its last marker.
int marktail() {
    int m = kMarks - 1;
    while (m > 0 && (engine.markkind[m - 1] & 0x7F) == 0) --m;
    return m;
}

// The range is used up: loop it, set up the next SM entry, or begin the silent tail.
void rangedone() {
    if (engine.smplaying) {
        uint16_t w = zstate.zwritepos;
        uint16_t e = uint16_t((w + 8192) & kRingMask);
        int m = marktail();
        engine.markkind[m] = e < w ? 0x82 : 0x81;
        engine.markstart[m] = w;
        engine.markend[m] = e;
        engine.markidx[m] = engine.smidx;
        // A lap of zero-length entries would be set up again and again and never feed a
        // byte: at its restart sign the string is done.
        bool restart = engine.smidx < sm.SmCount && sm.SmEntry[engine.smidx] == kSmRestart;
        if (engine.smidx >= sm.SmCount || (restart && !soundstate.lapfed)) {
            if (engine.smstop == kSmNotStopping) engine.smstop = kSmTailBytes;
            engine.smidx = 0;
            engine.silence = 1;
            engine.rangestart = 0;
            engine.playpos = 0;
            engine.rangeend = 9999999;
        } else {
            if (restart) soundstate.lapfed = false;
            playsetup(sm.SmEntry[engine.smidx], sm.SmPause[engine.smidx]);
            engine.markidx[m] = engine.smidx;
            engine.smidx = int16_t(engine.smidx + 1);
        }
        return;
    }
    if (!switches.loopplay) {
        if (engine.smstop == kSmNotStopping) engine.smstop = kSmTailBytes;
        engine.silence = 1;
    }
    engine.playpos = engine.rangestart;
}

// Up to rem + 1 bytes into the ring at zwritepos: how many it stored, or -1 when a step
// could not reach its bytes.
int32_t feed(int32_t rem) {
    int32_t stored = 0;
    do {
        if (engine.playsmp == -1 || engine.silence) {
            zmixfill(zstate.zbuffer + zstate.zwritepos, 0x80, uint16_t(rem), 16384);
        } else {
            // The source never runs past rangeend: with a step above 1 the dcount + 1
            // bytes stored would otherwise read up to twice as far as the range allows.
            int64_t left = int64_t(engine.rangeend) + 1 - engine.playpos;
            if (left <= 0) return stored;
            int32_t count = 0;
            const uint8_t* source = chunkaccess(kSoundChannel, engine.playsmp, engine.playpos, &count);
            if (!source) return -1;
            zmixcopy(zstate.zbuffer + zstate.zwritepos, source, uint16_t(rem), int32_t(count < left ? count : left));
        }
        if (zstate.zwritten == 0) return -1;
        zstate.zwritepos = uint16_t((zstate.zwritepos + zstate.zwritten) & kRingMask);
        engine.playpos += zstate.zconsumed;
        rem -= zstate.zwritten;
        stored += zstate.zwritten;
    } while (rem > 0);
    return stored;
}

// The sound ends by itself: nothing is left for a later command to resume.
void endofsound() {
    engine.soundpaused = 0;
    soundstop(1);
    pointerhide();
    runbuttonsreset();
}

// The debugmode counters: the ring on the status line, the stop countdown and the positions
// over the lower info line.
void tracelines(int32_t want, int64_t temppos) {
    pointerhide();
    statusline("CNT:%-4i DMA:%5i  WRT:%5i  ", int(want), int(zstate.zdmapos), int(zstate.zwritepos));
    textpos(1, 42);
    textfine(4);
    printat(0x90, "smstop:%u  curplaysmp:%i  temppos:%li  truepos:%li   ", unsigned(engine.smstop),
            int(engine.curplaysmp), long(temppos), long(engine.truepos));
    textfine(0);
}

}  // namespace

void mixpump() {
    if (engine.recording) {
        digipump();
        return;
    }
    zupdate();
    int32_t dma = zstate.zdmapos;
    if (dma > engine.scopepos || (dma < 4000 && engine.scopepos > 12000)) {
        int32_t d = dma - engine.scopepos;
        engine.scopepos = uint16_t((d < -256 || d > 256 ? dma : engine.scopepos + 32) & kRingMask);
        if (!app.DialogOpen) {
            if (app.SelectedPanel == kPanelScope) scopeview(engine.scopepos);
            if (app.SelectedPanel == kPanelSpectrum) spectrumview(zstate.zdmapos);
        }
    }
    zupdate();
    int32_t fill = (zstate.zwritepos - zstate.zdmapos) & kRingMask;
    int64_t temppos = int64_t(engine.playpos) - fill;
    audibleposition(temppos);
    if (engine.smplaying) markerstep();
    // A half-drawn window or a dialog over the windows must not get cursor marks.
    if (engine.curplaysmp >= 0 && !view.wavedrawing && !app.DialogOpen)
        for (int w = 0; w < 2; ++w)
            if (smpsame(app.WindowSample[w], engine.curplaysmp)) smpsetpos(w, engine.truepos);
    if (!view.windowbusy) pointershow();
    if (engine.smstop < 0) {
        endofsound();
        return;
    }
    int32_t want = ((zstate.zdmapos - zstate.zwritepos) & kRingMask) - 256;
    if (want < 256) return;
    if (want > 4096) want = 4096;
    if (switches.debugmode && !app.DialogOpen) tracelines(want, temppos);
    if (!view.windowbusy) pointershow();
    // Set-ups that give nothing to feed (empty pauses) may follow each other only so often.
    int idleturns = 0;
    while (want > 0) {
        // Used up once past its last byte: a slow step reaches rangeend itself, which is played.
        if (engine.playpos > engine.rangeend) rangedone();
        int64_t n = int64_t(engine.playpos) + want > engine.rangeend ? int64_t(engine.rangeend) - engine.playpos : want;
        if (n < 0) {
            if (++idleturns > kSmEntries) break;
            continue;
        }
        // What was stored is counted, not what was asked for: a slow step near the range
        // end stores a byte more per feed than asked, and many feeds would overrun the ring.
        int32_t stored = feed(int32_t(n));
        if (stored < 0) {
            soundstate.mixfault = "Unexpected mixing undeflow!";
            endofsound();
            return;
        }
        want -= stored;
        if (!engine.silence) soundstate.lapfed = true;
        if (engine.smstop >= 0 && engine.smstop != kSmNotStopping) engine.smstop = int16_t(engine.smstop - stored);
    }
}

void mixreport() {
    if (!soundstate.mixfault) return;
    const char* message = soundstate.mixfault;
    soundstate.mixfault = nullptr;
    msgbox("%s", message);
}
