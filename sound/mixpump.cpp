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

// Positions are worked out in 64 bits: a range at the ends of the 32-bit span must not wrap.
void audibleposition(int64_t temppos) {
    if (smplaying) {
        int16_t slot = smslot(smpos);
        if (slot < 0) {
            truepos = 0;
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
        truepos = int32_t(p);
        return;
    }
    int64_t p = temppos < startclamp ? startclamp : temppos;
    if (zstate.zdmapos > 2500) startclamp = -999999;
    int64_t span = int64_t(rangeend) - rangestart;
    if (p < rangestart) p = span > 0 ? p + ((rangestart - p + span - 1) / span) * span : rangestart;
    truepos = int32_t(p);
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

// Whether the SM string's lap now playing has fed any byte (a pause's too).
bool lapfed = false;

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
        // A lap of zero-length entries would be set up again and again and never feed a
        // byte: at its restart sign the string is done.
        bool restart = smidx < SmCount && SmEntry[smidx] == kSmRestart;
        if (smidx >= SmCount || (restart && !lapfed)) {
            if (smstop > 30000) smstop = 16384;
            smidx = 0;
            silence = 1;
            rangestart = 0;
            playpos = 0;
            rangeend = 9999999;
        } else {
            if (restart) lapfed = false;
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

// Up to rem + 1 bytes into the ring at zwritepos: how many it stored, or -1 when a step
// could not reach its bytes.
int32_t feed(int32_t rem) {
    int32_t stored = 0;
    do {
        if (playsmp == -1 || silence) {
            zmixfill(zstate.zbuffer + zstate.zwritepos, 0x80, uint16_t(rem), 16384);
        } else {
            // The source never runs past rangeend: with a step above 1 the dcount + 1
            // bytes stored would otherwise read up to twice as far as the range allows.
            int64_t left = int64_t(rangeend) + 1 - playpos;
            if (left <= 0) return stored;
            int32_t count = 0;
            const uint8_t* source = chunkaccess(kSoundChannel, playsmp, playpos, &count);
            if (!source) return -1;
            zmixcopy(zstate.zbuffer + zstate.zwritepos, source, uint16_t(rem), int32_t(count < left ? count : left));
        }
        if (zstate.zwritten == 0) return -1;
        zstate.zwritepos = uint16_t((zstate.zwritepos + zstate.zwritten) & kRingMask);
        playpos += zstate.zconsumed;
        rem -= zstate.zwritten;
        stored += zstate.zwritten;
    } while (rem > 0);
    return stored;
}

// The sound ends by itself: nothing is left for a later command to resume.
void endofsound() {
    soundpaused = 0;
    soundstop(1);
    pointerhide();
    runbuttonsreset();
}

// A feed that could not reach its bytes stops the sound; the message waits for mixreport,
// since a box opened here would run this pump again while it waits.
const char* mixfault = nullptr;

// The debugmode counters: the ring on the status line, the stop countdown and the positions
// over the lower info line.
void tracelines(int32_t want, int64_t temppos) {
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
    int64_t temppos = int64_t(playpos) - fill;
    audibleposition(temppos);
    if (smplaying) markerstep();
    // A half-drawn window or a dialog over the windows must not get cursor marks.
    if (curplaysmp >= 0 && !wavedrawing && !DialogOpen)
        for (int w = 0; w < 2; ++w)
            if (smpsame(WindowSample[w], curplaysmp)) smpsetpos(w, truepos);
    if (!windowbusy) pointershow();
    if (smstop < 0) {
        endofsound();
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
        // Used up once past its last byte: a slow step reaches rangeend itself, which is played.
        if (playpos > rangeend) rangedone();
        int64_t n = int64_t(playpos) + want > rangeend ? int64_t(rangeend) - playpos : want;
        if (n < 0) {
            if (++idleturns > kSmEntries) break;
            continue;
        }
        // What was stored is counted, not what was asked for: a slow step near the range
        // end stores a byte more per feed than asked, and many feeds would overrun the ring.
        int32_t stored = feed(int32_t(n));
        if (stored < 0) {
            mixfault = "Unexpected mixing undeflow!";
            endofsound();
            return 0;
        }
        want -= stored;
        if (!silence) lapfed = true;
        if (smstop >= 0 && smstop < 30000) smstop = int16_t(smstop - stored);
    }
    return 0;
}

void mixreport() {
    if (!mixfault) return;
    const char* message = mixfault;
    mixfault = nullptr;
    msgbox("%s", message);
}
