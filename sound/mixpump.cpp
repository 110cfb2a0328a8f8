// The pump: tops the ring up behind the DMA position, at most 4096 bytes a call, keeping
// 256 bytes clear in front of it, and follows the audible position.
#include "core/state.h"
#include "driver/driver.h"
#include "gui/dialogs.h"
#include "sound/mixer.h"
#include "sound/smlist.h"
#include "store/samples.h"
#include "store/vm.h"
#include "gfx/mouse.h"
#include "gui/buttons.h"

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
    // The SM list is redrawn here with the main screen.
    shiftmarks();
}

// The range is used up: loop it, set up the next SM entry, or begin the silent tail.
void rangedone() {
    if (smplaying) {
        uint16_t w = zstate.zwritepos;
        uint16_t e = uint16_t((w + 8192) & kRingMask);
        markkind[kMarks - 1] = e < w ? 0x82 : 0x81;
        markstart[kMarks - 1] = w;
        markend[kMarks - 1] = e;
        markidx[kMarks - 1] = smidx;
        if (smidx >= SmCount) {
            if (smstop > 30000) smstop = 16384;
            smidx = 0;
            silence = 1;
            rangestart = 0;
            playpos = 0;
            rangeend = 9999999;
        } else {
            playsetup(SmEntry[smidx], SmPause[smidx]);
            markidx[kMarks - 1] = smidx;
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

}  // namespace

int16_t mixpump() {
    if (recording) {
        // The digitizer's pump runs here with digitizing.
        return 0;
    }
    zupdate();
    int32_t dma = zstate.zdmapos;
    if (dma > scopepos || (dma < 4000 && scopepos > 12000)) {
        int32_t d = dma - scopepos;
        scopepos = uint16_t((d < -256 || d > 256 ? dma : scopepos + 32) & kRingMask);
    }
    // scopeview(scopepos) or spectrumview(zdmapos) go here with the scope (panels 6 and 7).
    zupdate();
    int32_t fill = (zstate.zwritepos - zstate.zdmapos) & kRingMask;
    int32_t temppos = playpos - fill;
    audibleposition(temppos);
    if (smplaying) markerstep();
    // The cursors wait while a waveform draws or a dialog is open, with those.
    if (curplaysmp >= 0)
        for (int w = 0; w < 2; ++w)
            if (smpsame(WindowSample[w], curplaysmp)) smpsetpos(w, truepos);
    if (smstop < 0) {
        soundstop(1);
        pointerhide();
        runbuttonsreset();
        return 0;
    }
    int32_t want = ((zstate.zdmapos - zstate.zwritepos) & kRingMask) - 256;
    if (want < 256) return 0;
    if (want > 4096) want = 4096;
    // With debugmode the "CNT:" and "smstop:" trace lines are written here with the text output.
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
