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
#include "model/redraw.h"
#include "model/smlist.h"
#include "sound/digitizer.h"
#include "sound/engine.h"
#include "sound/mixer.h"
#include "sound/scopeview.h"
#include "sound/state.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"

namespace {

constexpr int kSoundChannel = 3;
// How far past the lead-in the DMA position goes before the audible position may fall below
// where playing started (a loop's wrap).
constexpr int32_t kStartClampMargin = 452;

void shiftmarks() {
    for (int i = 0; i < kMarks - 1; ++i) {
        soundengine.markkind[i] = soundengine.markkind[i + 1];
        soundengine.markstart[i] = soundengine.markstart[i + 1];
        soundengine.markend[i] = soundengine.markend[i + 1];
        soundengine.markidx[i] = soundengine.markidx[i + 1];
    }
    soundengine.markkind[kMarks - 1] = 0;
}

int16_t smslot(int16_t index) { return index < sm.SmCount && sm.SmEntry[index] >= 0 ? sm.SmEntry[index] : -1; }

// Positions are worked out in 64 bits: a range at the ends of the 32-bit span must not wrap.
void audibleposition(int64_t temppos) {
    if (soundengine.smplaying) {
        int16_t slot = smslot(soundengine.smpos);
        if (slot < 0) {
            soundengine.truepos = 0;
            return;
        }
        int64_t p = temppos;
        while (p < 0) {
            int32_t size = store.SampleTable[slot].Size;
            if (size <= 0) {
                p = 0;
                break;
            }
            p += size;
        }
        soundengine.truepos = int32_t(p);
        return;
    }
    int64_t p = temppos < soundengine.startclamp ? soundengine.startclamp : temppos;
    if (zstate.zdmapos > soundengine.leadin + kStartClampMargin) soundengine.startclamp = -999999;
    int64_t span = int64_t(soundengine.rangeend) - soundengine.rangestart;
    if (p < soundengine.rangestart)
        p = span > 0 ? p + ((soundengine.rangestart - p + span - 1) / span) * span : soundengine.rangestart;
    soundengine.truepos = int32_t(p);
}

void markerstep() {
    int16_t kind = soundengine.markkind[0] & 0x7F;
    if (kind == 0) {
        shiftmarks();
        return;
    }
    uint16_t dma = zstate.zdmapos;
    bool fires = kind == 1 ? soundengine.markstart[0] <= dma && dma <= soundengine.markend[0]
                           : dma <= soundengine.markend[0] || dma >= soundengine.markstart[0];
    if (soundengine.markkind[0] & 0x80) {
        if (!fires) soundengine.markkind[0] &= 0x7F;
        return;
    }
    if (!fires) return;
    soundengine.smpos = soundengine.markidx[0];
    soundengine.curplaysmp = smslot(soundengine.smpos);
    redrawsmlist();
    shiftmarks();
}

// Where a new marker goes: behind the last one queued. Entries shorter than one feed end
// several times between two marker steps, and each must keep its marker to be highlighted;
// a full queue gives up its last marker.
int marktail() {
    int m = kMarks - 1;
    while (m > 0 && (soundengine.markkind[m - 1] & 0x7F) == 0) --m;
    return m;
}

// The range is used up: loop it, set up the next SM entry, or begin the silent tail.
void rangedone() {
    if (soundengine.smplaying) {
        uint16_t w = zstate.zwritepos;
        uint16_t e = uint16_t((w + 8192) & kRingMask);
        int m = marktail();
        soundengine.markkind[m] = e < w ? 0x82 : 0x81;
        soundengine.markstart[m] = w;
        soundengine.markend[m] = e;
        soundengine.markidx[m] = soundengine.smidx;
        // A lap of zero-length entries would be set up again and again and never feed a
        // byte: at its restart sign the string is done.
        bool restart = soundengine.smidx < sm.SmCount && sm.SmEntry[soundengine.smidx] == kSmRestart;
        if (soundengine.smidx >= sm.SmCount || (restart && !soundstate.lapfed)) {
            if (soundengine.smstop == kSmNotStopping) soundengine.smstop = kSmTailBytes;
            soundengine.smidx = 0;
            soundengine.silence = 1;
            soundengine.rangestart = 0;
            soundengine.playpos = 0;
            soundengine.rangeend = 9999999;
        } else {
            if (restart) soundstate.lapfed = false;
            playsetup(sm.SmEntry[soundengine.smidx], sm.SmPause[soundengine.smidx]);
            soundengine.markidx[m] = soundengine.smidx;
            soundengine.smidx = int16_t(soundengine.smidx + 1);
        }
        return;
    }
    if (!switches.loopplay) {
        if (soundengine.smstop == kSmNotStopping) soundengine.smstop = kSmTailBytes;
        soundengine.silence = 1;
    }
    soundengine.playpos = soundengine.rangestart;
}

// Up to rem + 1 bytes into the ring at zwritepos: how many it stored, or -1 when a step
// could not reach its bytes.
int32_t feed(int32_t rem) {
    int32_t stored = 0;
    do {
        if (soundengine.playsmp == -1 || soundengine.silence) {
            zmixfill(zstate.zbuffer + zstate.zwritepos, 0x80, uint16_t(rem), 16384);
        } else {
            // The source never runs past rangeend: with a step above 1 the dcount + 1
            // bytes stored would otherwise read up to twice as far as the range allows.
            int64_t left = int64_t(soundengine.rangeend) + 1 - soundengine.playpos;
            if (left <= 0) return stored;
            int32_t count = 0;
            const uint8_t* source = chunkaccess(kSoundChannel, soundengine.playsmp, soundengine.playpos, &count);
            if (!source) return -1;
            zmixcopy(zstate.zbuffer + zstate.zwritepos, source, uint16_t(rem), int32_t(count < left ? count : left));
        }
        if (zstate.zwritten == 0) return -1;
        zadvance(zstate.zwritten);
        soundengine.playpos += zstate.zconsumed;
        rem -= zstate.zwritten;
        stored += zstate.zwritten;
    } while (rem > 0);
    return stored;
}

// The sound ends by itself: nothing is left for a later command to resume.
void endofsound() {
    soundengine.soundpaused = 0;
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
    printat(0x90, "smstop:%u  curplaysmp:%i  temppos:%li  truepos:%li   ", unsigned(soundengine.smstop),
            int(soundengine.curplaysmp), long(temppos), long(soundengine.truepos));
    textfine(0);
}

}  // namespace

void mixpump() {
    if (soundengine.recording) {
        digipump();
        return;
    }
    zupdate();
    int32_t dma = zstate.zdmapos;
    if (dma > soundengine.scopepos || (dma < 4000 && soundengine.scopepos > 12000)) {
        int32_t d = dma - soundengine.scopepos;
        soundengine.scopepos = uint16_t((d < -256 || d > 256 ? dma : soundengine.scopepos + 32) & kRingMask);
        if (!app.DialogOpen) {
            if (app.SelectedPanel == kPanelScope) scopeview(soundengine.scopepos);
            if (app.SelectedPanel == kPanelSpectrum) spectrumview(zstate.zdmapos);
        }
    }
    zupdate();
    int32_t fill = (zstate.zwritepos - zstate.zdmapos) & kRingMask;
    int64_t temppos = int64_t(soundengine.playpos) - fill;
    audibleposition(temppos);
    if (soundengine.smplaying) markerstep();
    // A half-drawn window or a dialog over the windows must not get cursor marks.
    if (soundengine.curplaysmp >= 0 && !view.wavedrawing && !app.DialogOpen)
        for (int w = 0; w < 2; ++w)
            if (smpsame(app.WindowSample[w], soundengine.curplaysmp)) smpsetpos(w, soundengine.truepos);
    if (!view.windowbusy) pointershow();
    if (soundengine.smstop < 0) {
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
        if (soundengine.playpos > soundengine.rangeend) rangedone();
        int64_t n = int64_t(soundengine.playpos) + want > soundengine.rangeend
                        ? int64_t(soundengine.rangeend) - soundengine.playpos
                        : want;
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
        if (!soundengine.silence) soundstate.lapfed = true;
        if (soundengine.smstop >= 0 && soundengine.smstop != kSmNotStopping)
            soundengine.smstop = int16_t(soundengine.smstop - stored);
    }
}

void mixreport() {
    if (!soundstate.mixfault) return;
    const char* message = soundstate.mixfault;
    soundstate.mixfault = nullptr;
    msgbox("%s", message);
}
