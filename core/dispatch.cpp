#include "core/dispatch.h"

#include <cstdlib>

#include "core/options.h"
#include "core/samplecommands.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/smorder.h"
#include "driver/driver.h"
#include "edit/editing.h"
#include "edit/history.h"
#include "edit/transport.h"
#include "gfx/attributes.h"
#include "gfx/mouse.h"
#include "gfx/text.h"
#include "gui/buttons.h"
#include "gui/decimal.h"
#include "model/app.h"
#include "model/commands.h"
#include "model/config.h"
#include "model/dialogs.h"
#include "model/engine.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "views/screen.h"
#include "views/windowowner.h"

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

void flip(int16_t& value) { value = int16_t(value ^ 1); }

// Returns 0 when the prompt was left empty.
int samplerate() {
    // A recording stops first; playing goes on under the prompt.
    if (engine.recording && stopsound() == Stopped::Abandon) return 0;
    const char* text = askstring("Enter samplerate:");
    if (!*text) return 0;
    int32_t rate = decimalvalue(text);
    setcurrentrate(rate);
    requestpanel(kPanelValues);
    int16_t s = app.WindowSample[app.ActiveWindow];
    setsamplerate(s, app.Samplerate);
    playatnewrate();
    return 1;
}

void listscroll(int16_t& top, int16_t direction, int16_t type, int16_t lists) {
    top = int16_t(top + direction * (type == kTypeRight ? 8 : 1));
    requestlists(lists);
}

// The commands the dispatcher carries out itself: 1 when it did, 0 when it stopped before
// doing anything, -1 when the id is not its own.
int appcommand(int16_t id, int16_t type) {
    switch (id) {
    case kCmdQuit: app.QuitFlag = 1; return 1;
    case kCmdHelp: msgbox("%s", kQuickHelp); return 1;
    case kCmdRedrawAll: redrawall(); return 1;
    case kCmdUpper:
    case kCmdLower:
        activatewindow(int16_t(id - kCmdUpper));
        mouselimit(47, 80, 0, 0, 79, 99);
        return 1;
    case kCmdDosShell: return dosshell();
    case kCmdPanelMemory:
    case kCmdPanelDebug:
    case kCmdPanelDebug2:
    case kCmdPanelVars:
    case kCmdPanelBlank:
    case kCmdPanelScope:
    case kCmdPanelSpectrum:
        panelfirst();
        app.SelectedPanel = int16_t(id - kCmdPanelMemory + kPanelMemory);
        requestpanel(kPanelFrame);
        return 1;
    case kCmdPanelPrev:
        panelstep(-1);
        requestpanel(kPanelValues);
        return 1;
    case kCmdPanelNext:
        panelstep(1);
        requestpanel(kPanelValues);
        return 1;
    case kCmdVarsDownMore: varsadjust(type == kTypeRight ? -4 : -3); return 1;
    case kCmdVarsDown: varsadjust(type == kTypeRight ? -2 : -1); return 1;
    case kCmdVarsUp: varsadjust(type == kTypeRight ? 2 : 1); return 1;
    case kCmdVarsUpMore: varsadjust(type == kTypeRight ? 4 : 3); return 1;
    case kCmdSetValue: varsadjust(kVarsAsk); return 1;
    case kCmdSampleRate: return samplerate();
    case kCmdUndo:
    case kCmdRedo: return stopsound() == Stopped::Abandon ? 0 : historystep(id);
    case kCmdEmphasis:
        flip(switches.emphasis);
        requestwindows(kRedrawAll);
        return 1;
    case kCmdPassThrough: togglepassthru(); return 1;
    case kCmdDebugmode: flip(switches.debugmode); return 1;
    case kCmdScopeHold: flip(switches.scopehold); return 1;
    case kCmdDigWait: flip(switches.digwait); return 1;
    case kCmdSaveHeader: flip(switches.saveheader); return 1;
    case kCmdSmLoadString:
    case kCmdSmPlay:
    case kCmdSmRemoveMarked:
    case kCmdSmLoadFile: smcommand(id); return 1;
    case kCmdSaveSettings: writesettings(); return 1;
    case kCmdMemoryUp: listscroll(app.MemoryTop, -1, type, 1); return 1;
    case kCmdMemoryDown: listscroll(app.MemoryTop, 1, type, 1); return 1;
    case kCmdDiskUp: listscroll(app.DiskTop, -1, type, 2); return 1;
    case kCmdDiskDown: listscroll(app.DiskTop, 1, type, 2); return 1;
    case kCmdLoad:
    case kCmdNameLoad:
    case kCmdRevert: loadcommand(id); return 1;
    case kCmdSave:
    case kCmdSaveCurrent: return savecommand(id);
    case kCmdAddNoName: addnoname(); return 1;
    case kCmdToUpper:
    case kCmdToLower:
        app.PendingWindow = int16_t(id - kCmdToUpper);
        placecommand();
        return 1;
    case kCmdRemoveSample: removecommand(type); return 1;
    case kCmdRename: renamecommand(); return 1;
    case kCmdToOther:
        activatewindow(int16_t(app.ActiveWindow ^ 1));
        app.PendingWindow = app.ActiveWindow;
        placecommand();
        return 1;
    case kCmdMark: markcommand(); return 1;
    case kCmdRangeArea:
    case kCmdRangeLoop:
    case kCmdRangeScreen:
    case kCmdRangeSample: setrangemode(int16_t(id - kCmdRangeArea + kRangeArea), app.ActiveWindow); return 1;
    case kCmdLoopPlay: flip(switches.loopplay); return 1;
    case kCmdFromCursor: flip(switches.fromcursor); return 1;
    default: return -1;
    }
}

}  // namespace

int dispatch(int16_t id, int16_t type) {
    if (id == -1) return 0;
    // The Vars panel's arrows and SET VALUE, and SampleRate, may change the sample's rate.
    const bool rate = id >= kCmdVarsDownMore && id <= kCmdSampleRate;
    if (rate) changebegin(app.WindowSample[app.ActiveWindow], 0, 0, buttonname(kCmdSampleRate));
    int done = appcommand(id, type);
    if (rate) changeend();
    if (done == 0) return 0;
    if (done < 0 && transportcommand(id, type) < 0 && editcommand(id) < 0) {
        textpos(53, 58);
        printat(15, "ILLEGAL BUTTON: %i ", id);
    }
    soundresume();
    return 1;
}
