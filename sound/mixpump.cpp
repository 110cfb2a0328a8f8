// The pump: tops the ring up behind the DMA position, at most 4096 bytes a call, keeping
// 256 bytes clear in front of it, and follows the audible position.
#include "core/smlist.h"
#include "core/state.h"
#include "driver/driver.h"
#include "gui/dialogs.h"
#include "sound/digitizer.h"
#include "sound/mixer.h"
#include "sound/scopeview.h"
#include "store/samples.h"
#include "store/vm.h"
#include "gfx/mouse.h"
#include "gui/buttons.h"
#include "gfx/text.h"
#include "views/screen.h"
#include "views/state.h"

namespace {

constexpr int kSoundChannel = 3;

void shiftmarks() {
    for (int i = 0; i < kMarks - 1; ++i) {
        markkind[i] = markkind[i + 1];
        markstart[i] = markstart[i + 1];
        markend[i] = markend[i + 1];
        markidx[i] = markidx[i + 1];
    }
    markkind[kMarks - 1] = 0;
}

int16_t smslot(int16_t index) { return index < SmCount && SmEntry[index] >= 0 ? SmEntry[index] : -1; }

void audibleposition(int32_t temppos) {
    if (smplaying) {
        int16_t slot = smslot(smpos);
        if (slot < 0) {
            truepos = 0;
            return;
        }
        int32_t p = temppos;
        while (p < 0) {
            int32_t size = SampleTable[slot].Size;
            if (size <= 0) {
                p = 0;
                break;
            }
            p += size;
        }
        truepos = p;
        return;
    }
    int32_t p = temppos < startclamp ? startclamp : temppos;
    if (zstate.zdmapos > 2500) startclamp = -999999;
    int32_t span = rangeend - rangestart;
    if (p < rangestart) p = span > 0 ? p + ((rangestart - p + span - 1) / span) * span : rangestart;
    truepos = p;
}

void markerstep() {
    int16_t kind = markkind[0] & 0x7F;
    if (kind == 0) {
        shiftmarks();
        return;
    }
    uint16_t dma = zstate.zdmapos;
    bool fires = kind == 1 ? markstart[0] <= dma && dma <= markend[0] : dma <= markend[0] || dma >= markstart[0];
    if (markkind[0] & 0x80) {
        if (!fires) markkind[0] &= 0x7F;
        return;
    }
    if (!fires) return;
    smpos = markidx[0];
    curplaysmp = smslot(smpos);
    drawsmlist();
    shiftmarks();
}

// Where a new marker goes: behind the last one queued. Entries shorter than one feed end
// several times between two marker steps, and each must keep its marker to be highlighted;
// a full queue gives up its last marker.
int marktail() {
    int m = kMarks - 1;
    while (m > 0 && (markkind[m - 1] & 0x7F) == 0) --m;
    return m;
}

// The range is used up: loop it, set up the next SM entry, or begin the silent tail.
void rangedone() {
    if (smplaying) {
        uint16_t w = zstate.zwritepos;
        uint16_t e = uint16_t((w + 8192) & kRingMask);
        int m = marktail();
        markkind[m] = e < w ? 0x82 : 0x81;
        markstart[m] = w;
        markend[m] = e;
        markidx[m] = smidx;
        if (smidx >= SmCount) {
            if (smstop > 30000) smstop = 16384;
            smidx = 0;
            silence = 1;
            rangestart = 0;
            playpos = 0;
            rangeend = 9999999;
        } else {
            playsetup(SmEntry[smidx], SmPause[smidx]);
            markidx[m] = smidx;
            smidx = int16_t(smidx + 1);
        }
        return;
    }
    if (!loopplay) {
        if (smstop > 30000) smstop = 16384;
        silence = 1;
    }
    playpos = rangestart;
}

// Up to rem + 1 bytes into the ring at zwritepos.
void feed(int32_t rem) {
    do {
        if (playsmp == -1 || silence) {
            zmixfill(zstate.zbuffer + zstate.zwritepos, 0x80, uint16_t(rem), 16384);
        } else {
            // The source never runs past rangeend: with a step above 1 the dcount + 1
            // bytes stored would otherwise read up to twice as far as the range allows.
            int32_t left = rangeend + 1 - playpos;
            if (left <= 0) return;
            int32_t count = 0;
            const uint8_t* source = chunkaccess(kSoundChannel, playsmp, playpos, &count);
            if (!source) count = 0;
            zmixcopy(zstate.zbuffer + zstate.zwritepos, source, uint16_t(rem), count < left ? count : left);
        }
        zstate.zwritepos = uint16_t((zstate.zwritepos + zstate.zwritten) & kRingMask);
        playpos += zstate.zconsumed;
        rem -= zstate.zwritten;
        if (zstate.zwritten == 0) {
            msgbox("Unexpected mixing undeflow!");
            return;
        }
    } while (rem > 0);
}

// The debugmode counters: the ring on the status line, the stop countdown and the positions
// over the lower info line.
void tracelines(int32_t want, int32_t temppos) {
    pointerhide();
    statusline("CNT:%-4i DMA:%5i  WRT:%5i  ", int(want), int(zstate.zdmapos), int(zstate.zwritepos));
    textpos(1, 42);
    textfine(4);
    printat(0x90, "smstop:%u  curplaysmp:%i  temppos:%li  truepos:%li   ", unsigned(smstop), int(curplaysmp),
            long(temppos), long(truepos));
    textfine(0);
}

}  // namespace

int16_t mixpump() {
    if (recording) {
        digipump();
        return 0;
    }
    zupdate();
    int32_t dma = zstate.zdmapos;
    if (dma > scopepos || (dma < 4000 && scopepos > 12000)) {
        int32_t d = dma - scopepos;
        scopepos = uint16_t((d < -256 || d > 256 ? dma : scopepos + 32) & kRingMask);
        if (!DialogOpen) {
            if (SelectedPanel == 6) scopeview(scopepos);
            if (SelectedPanel == 7) spectrumview(zstate.zdmapos);
        }
    }
    zupdate();
    int32_t fill = (zstate.zwritepos - zstate.zdmapos) & kRingMask;
    int32_t temppos = playpos - fill;
    audibleposition(temppos);
    if (smplaying) markerstep();
    // A half-drawn window or a dialog over the windows must not get cursor marks.
    if (curplaysmp >= 0 && !wavedrawing && !DialogOpen)
        for (int w = 0; w < 2; ++w)
            if (smpsame(WindowSample[w], curplaysmp)) smpsetpos(w, truepos);
    if (!windowbusy) pointershow();
    if (smstop < 0) {
        soundstop(1);
        pointerhide();
        runbuttonsreset();
        return 0;
    }
    int32_t want = ((zstate.zdmapos - zstate.zwritepos) & kRingMask) - 256;
    if (want < 256) return 0;
    if (want > 4096) want = 4096;
    if (debugmode && !DialogOpen) tracelines(want, temppos);
    if (!windowbusy) pointershow();
    // Set-ups that give nothing to feed (empty pauses) may follow each other only so often.
    int idleturns = 0;
    while (want > 0) {
        if (playpos >= rangeend) rangedone();
        int32_t n = playpos + want > rangeend ? rangeend - playpos : want;
        if (n <= 0) {
            if (++idleturns > kSmEntries) break;
            continue;
        }
        feed(n);
        want -= n;
        if (smstop >= 0 && smstop < 30000) smstop = int16_t(smstop - n);
    }
    return 0;
}
