// Starting, setting up and stopping playback: the play range from the range mode, the SM
// entries, and the way back to where playing started.
#include <cstring>

#include "driver/driver.h"
#include "gfx/attributes.h"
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
#include "store/samples.h"
#include "store/vm.h"

const char* const kNoCardMessage = "No sound card (testing mode /T).";

namespace {

bool validslot(int16_t slot) { return slot >= 0 && slot <= kNoSample; }

int16_t smsetup() {
    // "*" is never the first entry; a list that starts with it has nothing to play.
    if (engine.smidx >= sm.SmCount || sm.SmEntry[engine.smidx] == kSmRestart) return -1;
    return playsetup(sm.SmEntry[engine.smidx], sm.SmPause[engine.smidx]);
}

}  // namespace

int16_t soundmode() { return engine.recording ? 1 : 0; }

int16_t playsetup(int16_t slot, int32_t pause) {
    if (engine.smplaying) {
        if (slot == kSmRestart) {
            engine.smidx = 0;
            return smsetup();
        }
        if (pause == kKeepPosition) return 0;
        engine.playpos = 0;
        engine.rangestart = 0;
        if (slot == kSmPause) {
            engine.rangeend = pause - 1;
        } else {
            if (!validslot(slot)) return -1;
            // An empty sample, like a pause of 0, is an entry with nothing to feed.
            engine.rangeend = SampleTable[slot].Size - 1;
        }
        engine.stoppos = engine.startclamp = 0;
        engine.silence = 0;
        engine.playsmp = slot;
        redrawsmlist();
        return 0;
    }
    if (!validslot(slot)) return -1;
    if (pause != kKeepPosition) {
        engine.silence = 0;
        engine.playsmp = slot;
    }
    const SampleSlot& s = SampleTable[slot];
    if (s.Size == 0) return -1;
    // Without an area or a loop, Area and Loop play the screen; DispEnd is the first byte past it.
    const int32_t screenend = s.DispEnd - 1;
    switch (engine.rangemode) {
    case kRangeArea:
        engine.rangestart = s.AreaStart != -1 ? s.AreaStart : s.DispStart;
        engine.rangeend = s.AreaStart != -1 ? s.AreaEnd : screenend;
        break;
    case kRangeLoop:
        engine.rangestart = s.Header.LoopSet() ? s.Header.LoopStart() : s.DispStart;
        engine.rangeend = s.Header.LoopSet() ? s.Header.LoopEnd() : screenend;
        break;
    case kRangeScreen:
        engine.rangestart = s.DispStart;
        engine.rangeend = screenend;
        break;
    default:
        engine.rangestart = 0;
        engine.rangeend = s.Size - 1;
        break;
    }
    // Every lap ends at the last byte at most, and the mixer reads only the sample's own
    // bytes, whatever an area or a loop point says.
    auto inside = [last = s.Size - 1](int32_t v) { return v < 0 ? 0 : v > last ? last : v; };
    engine.rangestart = inside(engine.rangestart);
    engine.rangeend = inside(engine.rangeend);
    if (pause == kKeepPosition) {
        if (engine.playpos < engine.rangestart || engine.playpos > engine.rangeend) engine.playpos = engine.rangestart;
    } else {
        engine.playpos = engine.rangestart;
        if (switches.fromcursor)
            engine.playpos = s.Pos < engine.rangestart ? engine.rangestart
                             : s.Pos > engine.rangeend ? engine.rangeend
                                                       : s.Pos;
        engine.startclamp = engine.stoppos = engine.playpos;
        // The mixer plays rangeend itself, which a slow step reaches: a cursor at or past the
        // range's end starts with the range used up (STOP still returns to its end).
        if (switches.fromcursor && s.Pos >= engine.rangeend) engine.playpos = engine.rangeend + 1;
    }
    // An empty (or reversed) range has nothing to play.
    if (engine.rangestart >= engine.rangeend) {
        if (engine.sndactive) {
            soundstop(1);
            runbuttonsreset();
        }
        return -1;
    }
    return 0;
}

namespace {

// Starts playing; a restart goes on with sound already heard, so its lead-in is one byte, the
// least that lets the ring's write position stand apart from the card's.
int16_t startplaying(int16_t window, bool leadin) {
    if (!zstate.zintson) {
        msgbox("%s", kNoCardMessage);
        return -1;
    }
    soundstop(1);
    engine.smstop = kSmNotStopping;
    if (window == -1) {
        if (sm.SmCount <= 0) return -1;
        engine.smidx = 0;
        engine.smpos = 0;
        engine.smplaying = 1;
        engine.curplaysmp = sm.SmEntry[0] < 0 ? -1 : sm.SmEntry[0];
        if (smsetup() == -1) return -1;
        engine.smidx = 1;
    } else {
        engine.smplaying = 0;
        int16_t slot = app.WindowSample[window & 1];
        if (playsetup(slot, 0) == -1) return -1;
        engine.curplaysmp = slot;
    }
    setstep();
    engine.truepos = 0;
    scopemeterreset();
    engine.scopepos = 0;
    zstate.zfree = 0;
    zstate.zdmapos = 0;
    engine.leadin = leadin ? leadinbytes(zstate.zrate) : kRestartLeadIn;
    zstate.zwritepos = engine.leadin;
    std::memset(zstate.zbuffer, 0x80, kDmaBufferBytes);
    engine.sndactive = 1;
    engine.analyzing = 0;
    engine.recording = 0;
    // The first feed goes in before the card starts, so that the card's first bytes, however
    // soon the device pulls them, are the sound and never a lap of stale ring.
    mixpump();
    if (!engine.sndactive) return 0;
    zsoundon(0);
    zupdate();
    scopetitle();
    return 0;
}

}  // namespace

int16_t playstart(int16_t window) { return startplaying(window, true); }

uint16_t leadinbytes(uint16_t rate) {
    uint16_t bytes = uint16_t(uint64_t(rate) * kLeadInUs / 1000000);
    return bytes > kRestartLeadIn ? bytes : kRestartLeadIn;
}

int stopsound() {
    if (engine.analyzing) return 0;
    if (engine.recording) {
        if (!askyesno("Digitizing must be stopped before continuing, do so?")) return 1;
        runbuttonsreset();
        soundstop(1);
        return 0;
    }
    if (engine.sndactive) {
        engine.soundpaused = 1;
        engine.sndactive = 0;
        zsoundoff();
    }
    return 0;
}

void playrange() {
    if (engine.sndactive && !engine.smplaying) playsetup(engine.playsmp, kKeepPosition);
}

void playrestart() {
    int32_t keep = engine.stoppos;
    engine.sndactive = 1;
    zsoundon(soundmode());
    soundstop(0);
    redrawwindow(int16_t(app.ActiveWindow + kMarksOnly));
    int16_t cursor = switches.fromcursor;
    switches.fromcursor = 1;
    // Resumed once: the commands after it leave the sound alone.
    engine.soundpaused = 0;
    startplaying(app.ActiveWindow, false);
    switches.fromcursor = cursor;
    engine.stoppos = keep;
}

void soundresume() {
    if (engine.soundpaused) playrestart();
}

void playstop(int16_t finish) {
    engine.soundpaused = 0;
    soundstop(finish);
}

void forgetpause() { engine.soundpaused = 0; }

void playfromcursor(int16_t window) {
    if (engine.sndactive && !engine.smplaying && !engine.recording && smpsame(app.WindowSample[window], engine.playsmp))
        playrestart();
}

void playatnewrate() {
    if (!engine.sndactive || engine.recording || engine.smplaying) return;
    for (int16_t w = 0; w < 2; ++w)
        if (smpsame(app.WindowSample[w], engine.playsmp)) smpsetpos(w, engine.truepos);
    playrestart();
}

void setrangemode(int16_t mode, int16_t window) {
    engine.rangemode = mode;
    if (engine.sndactive) playstart(window);
}

void togglepassthru() { zstate.zpassthru = uint8_t(zstate.zpassthru ^ 1); }

void smrewind() { engine.smidx = 0; }

void smslotremoved(int16_t s, bool named) {
    if (!engine.sndactive || engine.recording) return;
    // The engine never feeds a slot that was freed or now holds another sample.
    if (engine.playsmp == s || engine.curplaysmp == s || (engine.smplaying && named)) {
        soundstop(0);
        return;
    }
    if (engine.playsmp > s) --engine.playsmp;
    if (engine.curplaysmp > s) --engine.curplaysmp;
}

namespace {

// The recording's new length, drawn in each window showing it; a sample no window shows (the
// windows changed while recording) still gets its length.
void finishrecording() {
    redrawsample(engine.playsmp);
    recordfinish(engine.playsmp);
    vmtrimcurrent();
}

}  // namespace

void soundstop(int16_t finish) {
    bool wasactive = engine.sndactive;
    bool wasrecording = engine.recording;
    engine.sndactive = 0;
    engine.recording = 0;
    for (int i = 0; i < kMarks; ++i) engine.markkind[i] = 0;
    engine.smplaying = 0;
    engine.smstop = 0;
    requestpanel(kPanelValues);
    if (!wasactive) return;
    zsoundoff();
    if (finish == 1 && !engine.analyzing)
        for (int w = 0; w < 2; ++w)
            if (engine.playsmp >= 0 && smpsame(app.WindowSample[w], engine.playsmp)) smpsetpos(w, engine.stoppos);
    if (wasrecording && !engine.analyzing && engine.playpos > 0) finishrecording();
    textpos(46, 58);
    putspaces(31, kAttrStatus);
}
