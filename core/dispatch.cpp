#include "core/dispatch.h"

#include <cstdlib>

#include "core/options.h"
#include "core/samplecommands.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/smorder.h"
#include "core/state.h"
#include "driver/driver.h"
#include "edit/editing.h"
#include "edit/history.h"
#include "edit/transport.h"
#include "gfx/mouse.h"
#include "gfx/text.h"
#include "gui/buttons.h"
#include "gui/dialogs.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "views/state.h"
#include "views/screen.h"

int16_t PendingWindow = -1;

namespace {

const char* const kQuickHelp =
    "   QuickHelp (F1)      (Press SHIFT-F1 to toggle key shortcut info)  \n\n"
    "     (see \"man korvante\" for complete descriptions of features)      \n\n"
    "Here are quick instructions for digitizing a sample to disk:\n"
    "1.    Select an empty sample (for example the NoName when starting)\n"
    "      (if there aren't any empty samples, press the ADD NONAME button.)\n"
    "2.    Select SCOPE and ANALYZE, and adjust the volume so that the\n"
    "      scope keeps on green (the bar in the right).\n"
    "3.    Select RECORD and play/speak the sample.\n"
    "4.    Press STOP.\n"
    "5.    You can test the sample with PLAY\n"
    "6.    If you want to save the entire sample, select it from the filebox\n"
    "      and press SAVE.\n"
    "      If you want to save an area, continue from here and skip this \n"
    "      instruction, otherwise the task is finished.\n"
    "7.    Select the area you want to save (by dragging with mouse)\n"
    "8.    Press SMOOTH END if the area ends aren't 'nice'.\n"
    "9.    Press SAVE AREA and enter filename\n\n"
    "Ctrl+Z undoes the last change to a sample, Ctrl+Y redoes it.\n";

constexpr int16_t kFirstVarsCommand = 22, kSampleRateCommand = 27;

void flip(int16_t& value) { value = int16_t(value ^ 1); }

// Returns 0 when the prompt was left empty.
int samplerate() {
    if (stopsound()) return 0;
    const char* text = askstring("Enter samplerate:");
    if (!*text) return 0;
    int32_t rate = decimalvalue(text);
    Samplerate = rate < 1 ? 1 : rate > 99999 ? 99999 : rate;
    PanelDirty = 1;
    int16_t s = WindowSample[ActiveWindow];
    setsamplerate(s, Samplerate);
    if (soundpaused) {
        sndactive = 1;
        setstep();
        zsoundon(soundmode());
    }
    return 1;
}

void listscroll(int16_t& top, int16_t direction, int16_t type, int16_t lists) {
    top = int16_t(top + direction * (type == kTypeRight ? 8 : 1));
    ListsDirty = lists;
}

// The commands the dispatcher carries out itself: 1 when it did, 0 when it stopped before
// doing anything, -1 when the id is not its own.
int appcommand(int16_t id, int16_t type) {
    switch (id) {
    case 1: QuitFlag = 1; return 1;
    case 2: msgbox("%s", kQuickHelp); return 1;
    case 3: redrawall(); return 1;
    case 5:
    case 6:
        activatewindow(int16_t(id - 5));
        mouselimit(47, 80, 0, 0, 79, 99);
        return 1;
    case 8: return dosshell();
    case 10: case 11: case 12: case 13: case 14: case 15: case 16:
        panelindex = 0;
        SelectedPanel = int16_t(id - 9);
        PanelDirty = 255;
        return 1;
    case 20: --panelindex; PanelDirty = 1; return 1;
    case 21: ++panelindex; PanelDirty = 1; return 1;
    case 22: varsadjust(type == kTypeRight ? -4 : -3); return 1;
    case 23: varsadjust(type == kTypeRight ? -2 : -1); return 1;
    case 24: varsadjust(type == kTypeRight ? 2 : 1); return 1;
    case 25: varsadjust(type == kTypeRight ? 4 : 3); return 1;
    case 26: varsadjust(9); return 1;
    case 27: return samplerate();
    case kUndo:
    case kRedo: return stopsound() ? 0 : historystep(id);
    case 40: flip(emphasis); WindowDirty = 255; return 1;
    case 42: zstate.zpassthru = uint8_t(zstate.zpassthru ^ 1); return 1;
    case 43: flip(debugmode); return 1;
    case 44: flip(scopehold); return 1;
    case 45: flip(digwait); return 1;
    case 46: flip(saveheader); return 1;
    case 61: case 62: case 63: case 64: smcommand(id); return 1;
    case 90: writesettings(); return 1;
    case 201: listscroll(MemoryTop, -1, type, 1); return 1;
    case 202: listscroll(MemoryTop, 1, type, 1); return 1;
    case 203: listscroll(DiskTop, -1, type, 2); return 1;
    case 204: listscroll(DiskTop, 1, type, 2); return 1;
    case 210: case 219: case 221: loadcommand(id); return 1;
    case 211: case 220: return savecommand(id);
    case 212: addnoname(); return 1;
    case 213: case 214: PendingWindow = int16_t(id - 213); placecommand(); return 1;
    case 215: removecommand(type); return 1;
    case 216: renamecommand(); return 1;
    case 217:
        activatewindow(int16_t(ActiveWindow ^ 1));
        PendingWindow = ActiveWindow;
        placecommand();
        return 1;
    case 218: markcommand(); return 1;
    case 302: case 303: case 304: case 305:
        rangemode = int16_t(id - 301);
        if (sndactive) playstart(ActiveWindow);
        return 1;
    case 309: flip(loopplay); return 1;
    case 310: flip(fromcursor); return 1;
    default: return -1;
    }
}

}  // namespace

int stopsound() {
    if (analyzing) return 0;
    if (recording) {
        if (!askyesno("Digitizing must be stopped before continuing, do so?")) return 1;
        runbuttonsreset();
        soundstop(1);
        return 0;
    }
    if (sndactive) {
        soundpaused = 1;
        sndactive = 0;
        zsoundoff();
    }
    return 0;
}

int dispatch(int16_t id, int16_t type) {
    if (id == -1) return 0;
    // The Vars panel's arrows and SET VALUE, and SampleRate, may change the sample's rate.
    const bool rate = id >= kFirstVarsCommand && id <= kSampleRateCommand;
    if (rate) changebegin(WindowSample[ActiveWindow], 0, 0, buttonname(kSampleRateCommand));
    int done = appcommand(id, type);
    if (rate) changeend();
    if (done == 0) return 0;
    if (done < 0 && transportcommand(id, type) < 0 && editcommand(id) < 0) {
        textpos(53, 58);
        printat(15, "ILLEGAL BUTTON: %i ", id);
    }
    if (soundpaused) playrestart();
    return 1;
}
