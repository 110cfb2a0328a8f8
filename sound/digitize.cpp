// Starting the input for RECORD and ANALYZ, and giving a finished recording its length.
#include <cstring>

#include "driver/driver.h"
#include "model/app.h"
#include "model/dialogs.h"
#include "sound/digitizer.h"
#include "sound/engine.h"
#include "sound/mixer.h"
#include "sound/scopeview.h"
#include "store/samples.h"
#include "store/state.h"

namespace {

// Where the digitizer starts reading: the card writes from offset 0, so the first 384 bytes
// taken are the silence of the fill.
constexpr uint16_t kFirstRead = 16000;

// The card recording at Samplerate, unstepped, into a ring of silence; false, said, without a card.
bool inputstart() {
    if (!zstate.zintson) {
        msgbox("%s", kNoCardMessage);
        return false;
    }
    soundstop(1);
    zsetrate(uint16_t(app.Samplerate), kUnsteppedRate);
    soundstop(1);
    zsoundon(Direction::Record);
    return true;
}

void ringreset() {
    scopemeterreset();
    soundengine.scopepos = kFirstRead;
    zringrestart(kFirstRead);
    zupdate();
}

}  // namespace

bool recordstart(int16_t window) {
    int16_t s = app.WindowSample[window & 1];
    if (!inputstart()) return false;
    soundengine.playsmp = s;
    soundengine.playpos = 0;
    soundengine.stoppos = 0;
    ringreset();
    soundengine.analyzing = 0;
    soundengine.sndactive = 1;
    soundengine.recording = 1;
    soundengine.waitsignal = 1;
    scopetitle();
    return true;
}

bool analyzestart() {
    if (!inputstart()) return false;
    ringreset();
    soundengine.sndactive = soundengine.recording = soundengine.analyzing = 1;
    scopetitle();
    return true;
}

void recordfinish(int16_t slot) {
    SampleSlot& s = store.SampleTable[slot];
    // Every byte taken is kept, up to the last one before STOP or the end of memory.
    smpsetsize(slot, soundengine.playpos);
    s.Header.clampLoop(s.Size);
    smpmodified(slot);
    smpsetcursor(slot, 0);
    // VIEW ALL: the whole recording in the window, and its new length on the info line.
    smpview(slot);
    requestinfo(kInfoLines);
}
