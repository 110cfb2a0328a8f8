// Starting, setting up and stopping playback: the play range from the range mode, the SM
// entries, and the way back to where playing started.
#include <cstring>

#include "core/smlist.h"
#include "core/state.h"
#include "driver/driver.h"
#include "gui/dialogs.h"
#include "gfx/text.h"
#include "sound/digitizer.h"
#include "sound/mixer.h"
#include "sound/scopeview.h"
#include "store/samples.h"
#include "gui/buttons.h"
#include "store/vm.h"
#include "views/screen.h"
#include "views/state.h"
#include "views/windows.h"

int16_t sndactive = 0, recording = 0, analyzing = 0, smplaying = 0, soundpaused = 0;
int16_t playsmp = 0;
int32_t playpos = 0, rangestart = 0, rangeend = 0, stoppos = 0, startclamp = 0;
int16_t silence = 0;
int16_t smstop = 30001;
int16_t smidx = 0, smpos = 0;
int16_t curplaysmp = -1;
int32_t truepos = 0;
uint16_t scopepos = 0;
int16_t rangemode = 3;
int16_t markkind[kMarks];
uint16_t markstart[kMarks], markend[kMarks];
int16_t markidx[kMarks];

const char* const kNoCardMessage = "No sound card (testing mode /T).";

namespace {

bool validslot(int16_t slot) { return slot >= 0 && slot <= kNoSample; }

int16_t smsetup() {
    // "*" is never the first entry; a list that starts with it has nothing to play.
    if (smidx >= SmCount || SmEntry[smidx] == kSmRestart) return -1;
    return playsetup(SmEntry[smidx], SmPause[smidx]);
}

}  // namespace

int16_t soundmode() { return recording ? 1 : 0; }

int16_t playsetup(int16_t slot, int32_t pause) {
    if (smplaying) {
        if (slot == kSmRestart) {
            smidx = 0;
            return smsetup();
        }
        if (pause == -999) return 0;
        playpos = 0;
        rangestart = 0;
        if (slot == kSmPause) {
            rangeend = pause - 1;
        } else {
            if (!validslot(slot)) return -1;
            // An empty sample, like a pause of 0, is an entry with nothing to feed.
            rangeend = SampleTable[slot].Size - 1;
        }
        stoppos = startclamp = 0;
        silence = 0;
        playsmp = slot;
        drawsmlist();
        return 0;
    }
    if (!validslot(slot)) return -1;
    if (pause != -999) {
        silence = 0;
        playsmp = slot;
    }
    const SampleSlot& s = SampleTable[slot];
    if (s.Size == 0) return -1;
    // Without an area or a loop, Area and Loop play the screen; DispEnd is the first byte past it.
    const int32_t screenend = s.DispEnd - 1;
    switch (rangemode) {
        case 1:
            rangestart = s.AreaStart != -1 ? s.AreaStart : s.DispStart;
            rangeend = s.AreaStart != -1 ? s.AreaEnd : screenend;
            break;
        case 2:
            rangestart = s.Header.LoopSet() ? s.Header.LoopStart() : s.DispStart;
            rangeend = s.Header.LoopSet() ? s.Header.LoopEnd() : screenend;
            break;
        case 3:
            rangestart = s.DispStart;
            rangeend = screenend;
            break;
        default:
            rangestart = 0;
            rangeend = s.Size - 1;
            break;
    }
    // Every lap ends at the last byte at most, and the mixer reads only the sample's own
    // bytes, whatever an area or a loop point says.
    auto inside = [last = s.Size - 1](int32_t v) { return v < 0 ? 0 : v > last ? last : v; };
    rangestart = inside(rangestart);
    rangeend = inside(rangeend);
    if (pause == -999) {
        if (playpos < rangestart || playpos > rangeend) playpos = rangestart;
    } else {
        playpos = rangestart;
        if (fromcursor) playpos = s.Pos < rangestart ? rangestart : s.Pos > rangeend ? rangeend : s.Pos;
        startclamp = stoppos = playpos;
    }
    // An empty (or reversed) range has nothing to play.
    if (rangestart >= rangeend) {
        if (sndactive) {
            soundstop(1);
            runbuttonsreset();
        }
        return -1;
    }
    return 0;
}

int16_t playstart(int16_t window) {
    if (!zstate.zintson) {
        msgbox("%s", kNoCardMessage);
        return -1;
    }
    soundstop(1);
    smstop = 30001;
    if (window == -1) {
        if (SmCount <= 0) return -1;
        smidx = 0;
        smpos = 0;
        smplaying = 1;
        curplaysmp = SmEntry[0] < 0 ? -1 : SmEntry[0];
        if (smsetup() == -1) return -1;
        smidx = 1;
    } else {
        smplaying = 0;
        int16_t slot = WindowSample[window & 1];
        if (playsetup(slot, 0) == -1) return -1;
        curplaysmp = slot;
    }
    setstep();
    zsoundon(0);
    truepos = 0;
    scopemeterreset();
    scopepos = 0;
    zstate.zfree = 0;
    zstate.zwritepos = 2048;
    std::memset(zstate.zbuffer, 0x80, kDmaBufferBytes);
    zupdate();
    sndactive = 1;
    analyzing = 0;
    recording = 0;
    scopetitle();
    return 0;
}

void playrange() {
    if (sndactive && !smplaying) playsetup(playsmp, -999);
}

void playrestart() {
    int32_t keep = stoppos;
    sndactive = 1;
    zsoundon(soundmode());
    soundstop(0);
    windraw(int16_t(ActiveWindow + kMarksOnly));
    int16_t cursor = fromcursor;
    fromcursor = 1;
    // A sound that cannot start again (its range became empty) is not tried after each command.
    if (playstart(ActiveWindow) == -1) soundpaused = 0;
    fromcursor = cursor;
    stoppos = keep;
}

namespace {

// The recording's new length for each window showing it; a sample no window shows (the
// windows changed while recording) still gets its length.
void finishrecording() {
    bool shown = false;
    for (int16_t w = 0; w < 2; ++w)
        if (smpsame(WindowSample[w], playsmp)) {
            WindowDirty |= w == 0 ? 2 : 4;
            recordfinish(w, playsmp);
            shown = true;
        }
    if (!shown) recordfinish(ActiveWindow, playsmp);
    vmtrimcurrent();
}

}  // namespace

void soundstop(int16_t finish) {
    bool wasactive = sndactive;
    bool wasrecording = recording;
    sndactive = 0;
    recording = 0;
    for (int i = 0; i < kMarks; ++i) markkind[i] = 0;
    smplaying = 0;
    smstop = 0;
    PanelDirty = 1;
    if (!wasactive) return;
    zsoundoff();
    if (finish == 1 && !analyzing)
        for (int w = 0; w < 2; ++w)
            if (playsmp >= 0 && smpsame(WindowSample[w], playsmp)) smpsetpos(w, stoppos);
    if (wasrecording && !analyzing && playpos > 0) finishrecording();
    textpos(46, 58);
    putspaces(31, kAttrStatus);
}
