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
#include "model/redraw.h"
#include "model/smlist.h"
#include "sound/digitizer.h"
#include "sound/engine.h"
#include "sound/mixer.h"
#include "sound/scopeview.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"

const char* const kNoCardMessage = "No sound card (testing mode /T).";

namespace {

bool validslot(int16_t slot) { return slot >= 0 && slot <= kNoSample; }

bool smsetup() {
    // "*" is never the first entry; a list that starts with it has nothing to play.
    if (soundengine.smidx >= sm.SmCount || sm.SmEntry[soundengine.smidx] == kSmRestart) return false;
    return playsetup(sm.SmEntry[soundengine.smidx], sm.SmPause[soundengine.smidx]);
}

}  // namespace

Direction soundmode() { return soundengine.recording ? Direction::Record : Direction::Playback; }

bool playsetup(int16_t slot, int32_t pause, bool fromcursor) {
    if (soundengine.smplaying) {
        if (slot == kSmRestart) {
            soundengine.smidx = 0;
            return smsetup();
        }
        if (pause == kKeepPosition) return true;
        soundengine.playpos = 0;
        soundengine.rangestart = 0;
        if (slot == kSmPause) {
            soundengine.rangeend = pause - 1;
        } else {
            if (!validslot(slot)) return false;
            // An empty sample, like a pause of 0, is an entry with nothing to feed.
            soundengine.rangeend = store.SampleTable[slot].Size - 1;
        }
        soundengine.stoppos = soundengine.startclamp = 0;
        soundengine.silence = 0;
        soundengine.playsmp = slot;
        redrawsmlist();
        return true;
    }
    if (!validslot(slot)) return false;
    if (pause != kKeepPosition) {
        soundengine.silence = 0;
        soundengine.playsmp = slot;
    }
    const SampleSlot& s = store.SampleTable[slot];
    if (s.Size == 0) return false;
    // Without an area or a loop, Area and Loop play the screen; DispEnd is the first byte past it.
    const int32_t screenend = s.DispEnd - 1;
    switch (soundengine.rangemode) {
    case kRangeArea:
        soundengine.rangestart = s.AreaStart != -1 ? s.AreaStart : s.DispStart;
        soundengine.rangeend = s.AreaStart != -1 ? s.AreaEnd : screenend;
        break;
    case kRangeLoop:
        soundengine.rangestart = s.Header.LoopSet() ? s.Header.LoopStart() : s.DispStart;
        soundengine.rangeend = s.Header.LoopSet() ? s.Header.LoopEnd() : screenend;
        break;
    case kRangeScreen:
        soundengine.rangestart = s.DispStart;
        soundengine.rangeend = screenend;
        break;
    default:
        soundengine.rangestart = 0;
        soundengine.rangeend = s.Size - 1;
        break;
    }
    // Every lap ends at the last byte at most, and the mixer reads only the sample's own
    // bytes, whatever an area or a loop point says.
    auto inside = [last = s.Size - 1](int32_t v) { return v < 0 ? 0 : v > last ? last : v; };
    soundengine.rangestart = inside(soundengine.rangestart);
    soundengine.rangeend = inside(soundengine.rangeend);
    if (pause == kKeepPosition) {
        if (soundengine.playpos < soundengine.rangestart || soundengine.playpos > soundengine.rangeend)
            soundengine.playpos = soundengine.rangestart;
    } else {
        soundengine.playpos = soundengine.rangestart;
        if (fromcursor)
            soundengine.playpos = s.Pos < soundengine.rangestart ? soundengine.rangestart
                                  : s.Pos > soundengine.rangeend ? soundengine.rangeend
                                                                 : s.Pos;
        soundengine.startclamp = soundengine.stoppos = soundengine.playpos;
        // The mixer plays rangeend itself, which a slow step reaches: a cursor at or past the
        // range's end starts with the range used up (STOP still returns to its end).
        if (fromcursor && s.Pos >= soundengine.rangeend) soundengine.playpos = soundengine.rangeend + 1;
    }
    // An empty (or reversed) range has nothing to play.
    if (soundengine.rangestart >= soundengine.rangeend) {
        if (soundengine.sndactive) {
            soundstop(1);
            runbuttonsreset();
        }
        return false;
    }
    return true;
}

namespace {

// Starts playing; a restart goes on with sound already heard, so its lead-in is one byte, the
// least that lets the ring's write position stand apart from the card's. fromcursor: a window
// starts at its cursor.
bool startplaying(int16_t window, bool leadin, bool fromcursor) {
    if (!zstate.zintson) {
        msgbox("%s", kNoCardMessage);
        return false;
    }
    soundstop(1);
    soundengine.smstop = kSmNotStopping;
    if (window == -1) {
        if (sm.SmCount <= 0) return false;
        soundengine.smidx = 0;
        soundengine.smpos = 0;
        soundengine.smplaying = 1;
        soundengine.curplaysmp = sm.SmEntry[0] < 0 ? -1 : sm.SmEntry[0];
        if (!smsetup()) return false;
        soundengine.smidx = 1;
    } else {
        soundengine.smplaying = 0;
        int16_t slot = app.WindowSample[window & 1];
        if (!playsetup(slot, 0, fromcursor)) return false;
        soundengine.curplaysmp = slot;
    }
    setstep();
    soundengine.truepos = 0;
    scopemeterreset();
    soundengine.scopepos = 0;
    soundengine.leadin = leadin ? leadinbytes(zstate.zrate) : kRestartLeadIn;
    zringrestart(soundengine.leadin);
    soundengine.sndactive = 1;
    soundengine.analyzing = 0;
    soundengine.recording = 0;
    // The first feed goes in before the card starts, so that the card's first bytes, however
    // soon the device pulls them, are the sound and never a lap of stale ring.
    mixpump();
    if (!soundengine.sndactive) return true;
    zsoundon(Direction::Playback);
    zupdate();
    scopetitle();
    return true;
}

}  // namespace

bool playstart(int16_t window) { return startplaying(window, true, switches.fromcursor); }

uint16_t leadinbytes(uint16_t rate) {
    uint16_t bytes = uint16_t(uint64_t(rate) * kLeadInUs / 1000000);
    return bytes > kRestartLeadIn ? bytes : kRestartLeadIn;
}

Stopped stopsound() {
    if (soundengine.analyzing) return Stopped::GoOn;
    if (soundengine.recording) {
        if (!askyesno("Digitizing must be stopped before continuing, do so?")) return Stopped::Abandon;
        runbuttonsreset();
        soundstop(1);
        return Stopped::GoOn;
    }
    if (soundengine.sndactive) {
        soundengine.soundpaused = 1;
        soundengine.sndactive = 0;
        zsoundoff();
    }
    return Stopped::GoOn;
}

void playrange() {
    if (soundengine.sndactive && !soundengine.smplaying) playsetup(soundengine.playsmp, kKeepPosition);
}

void playrestart() {
    int32_t keep = soundengine.stoppos;
    soundengine.sndactive = 1;
    zsoundon(soundmode());
    soundstop(0);
    redrawwindow(int16_t(app.ActiveWindow + kMarksOnly));
    // Resumed once: the commands after it leave the sound alone.
    soundengine.soundpaused = 0;
    // Goes on from the cursor, whatever the switch says.
    startplaying(app.ActiveWindow, false, true);
    soundengine.stoppos = keep;
}

void soundresume() {
    if (soundengine.soundpaused) playrestart();
}

void playstop(int16_t finish) {
    soundengine.soundpaused = 0;
    soundstop(finish);
}

void forgetpause() { soundengine.soundpaused = 0; }

void playfromcursor(int16_t window) {
    if (soundengine.sndactive && !soundengine.smplaying && !soundengine.recording &&
        smpsame(app.WindowSample[window], soundengine.playsmp))
        playrestart();
}

void playatnewrate() {
    if (!soundengine.sndactive || soundengine.recording || soundengine.smplaying) return;
    for (int16_t w = 0; w < 2; ++w)
        if (smpsame(app.WindowSample[w], soundengine.playsmp)) smpsetpos(w, soundengine.truepos);
    playrestart();
}

void setrangemode(int16_t mode, int16_t window) {
    soundengine.rangemode = mode;
    if (soundengine.sndactive) playstart(window);
}

void togglepassthru() { zsetpassthru(uint8_t(zstate.zpassthru ^ 1)); }

void smrewind() { soundengine.smidx = 0; }

void smslotremoved(int16_t s, bool named) {
    if (!soundengine.sndactive || soundengine.recording) return;
    // The engine never feeds a slot that was freed or now holds another sample.
    if (soundengine.playsmp == s || soundengine.curplaysmp == s || (soundengine.smplaying && named)) {
        soundstop(0);
        return;
    }
    if (soundengine.playsmp > s) --soundengine.playsmp;
    if (soundengine.curplaysmp > s) --soundengine.curplaysmp;
}

namespace {

// The recording's new length, drawn in each window showing it; a sample no window shows (the
// windows changed while recording) still gets its length.
void finishrecording() {
    redrawsample(soundengine.playsmp);
    recordfinish(soundengine.playsmp);
    vmtrimcurrent();
}

}  // namespace

void soundstop(int16_t finish) {
    bool wasactive = soundengine.sndactive;
    bool wasrecording = soundengine.recording;
    soundengine.sndactive = 0;
    soundengine.recording = 0;
    for (int i = 0; i < kMarks; ++i) soundengine.markkind[i] = 0;
    soundengine.smplaying = 0;
    soundengine.smstop = 0;
    requestpanel(kPanelValues);
    if (!wasactive) return;
    zsoundoff();
    if (finish == 1 && !soundengine.analyzing)
        for (int w = 0; w < 2; ++w)
            if (soundengine.playsmp >= 0 && smpsame(app.WindowSample[w], soundengine.playsmp))
                smpsetpos(w, soundengine.stoppos);
    if (wasrecording && !soundengine.analyzing && soundengine.playpos > 0) finishrecording();
    textpos(46, 58);
    putspaces(31, kAttrStatus);
}
