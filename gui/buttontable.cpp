// The buttons of the main screen, their synchronisation with the switches, and the checks
// made when the table is built.
#include <cstddef>

#include "driver/zstate.h"
#include "gfx/keys.h"
#include "gui/buttons.h"
#include "model/app.h"
#include "model/commands.h"
#include "model/config.h"
#include "model/engine.h"
#include "model/fatal.h"
#include "pc/dos.h"

namespace {

constexpr uint8_t P = kButtonUp;                                // plain
constexpr uint8_t R = kButtonRadio | kButtonUp;                 // radio
constexpr uint8_t RS = kButtonRadio | kButtonDown;              // radio, selected
constexpr uint8_t RUN = kButtonRun | kButtonUp;                 // run group
constexpr uint8_t T = kButtonToggle | kButtonUp;                // toggle, off
constexpr uint8_t TON = kButtonToggle | kButtonOn | kButtonUp;  // toggle, on

// In creation order; the order is significant.
const Button kButtons[] = {
    {4, 22, 9, 22, "Upper:", P, 0, kCmdUpper},
    {41, 22, 46, 22, "Lower:", P, 0, kCmdLower},
    {3, 52, 10, 54, "\n  STOP ", P, kKeyEnter, kCmdStop},
    {12, 52, 17, 54, "\n HALT ", P, kKeyCtrlEnter, kCmdHalt},
    {12, 44, 17, 44, " Area ", R, '1', kCmdRangeArea},
    {12, 46, 17, 46, " Loop ", R, '2', kCmdRangeLoop},
    {12, 48, 17, 48, "Screen", RS, '3', kCmdRangeScreen},
    {12, 50, 17, 50, "Sample", R, '4', kCmdRangeSample},
    {3, 44, 10, 48, "\n\n  PLAY ", RUN, ' ', kCmdPlay},
    {3, 56, 10, 58, "\n RECORD ", RUN, 'r', kCmdRecord},
    {12, 56, 17, 58, "\nANALYZ", RUN, 'a', kCmdAnalyze},
    {3, 50, 7, 50, "Loop", TON, 'L', kCmdLoopPlay},
    {9, 50, 10, 50, "C", T, 'C', kCmdFromCursor},
    {53, 54, 54, 56, "\n\x11\x11", P, 0, kCmdVarsDownMore},
    {56, 54, 58, 56, "\n \x11 ", P, 0, kCmdVarsDown},
    {60, 54, 62, 56, "\n \x10 ", P, 0, kCmdVarsUp},
    {64, 54, 65, 56, "\n\x10\x10", P, 0, kCmdVarsUpMore},
    {68, 54, 71, 54, "PREV", P, '<', kCmdPanelPrev},
    {73, 54, 76, 54, "NEXT", P, '>', kCmdPanelNext},
    {68, 56, 76, 56, "SET VALUE", P, '*', kCmdSetValue},
    {20, 44, 30, 44, "VIEW ALL", P, 'v', kCmdViewAll},
    {20, 46, 30, 46, "ZOOM AREA", P, 'z', kCmdZoomArea},
    {20, 48, 30, 48, "UNZOOM", P, 'u', kCmdUnzoom},
    {20, 50, 30, 50, "MARK SCRN", P, 'm', kCmdMarkScreen},
    {20, 52, 30, 52, "UNMARK", P, 'n', kCmdUnmark},
    {20, 56, 22, 56, "\x11\x11\x11", P, ';', kCmdScrollLeft},
    {24, 56, 26, 56, "[F]", P, 0, kCmdFixArea},
    {28, 56, 30, 56, "\x10\x10\x10", P, ':', kCmdScrollRight},
    {20, 54, 22, 54, "BEG", P, ',', kCmdBegin},
    {24, 54, 26, 54, "POS", P, 'P', kCmdPos},
    {28, 54, 30, 54, "END", P, '.', kCmdEnd},
    {20, 60, 24, 60,
     "Ar\x10"
     "Lo",
     P, 0, kCmdAreaToLoop},
    {26, 60, 30, 60,
     "Lo\x10"
     "Ar",
     P, 0, kCmdLoopToArea},
    {20, 58, 30, 58, "SampleRate", P, '?', kCmdSampleRate},
    {32, 44, 42, 44, "CUT", P, 'c', kCmdCut},
    {32, 46, 42, 46, "COPY", P, 'o', kCmdCopy},
    {32, 48, 42, 48, "DUPLICATE", P, 'd', kCmdDuplicate},
    {32, 50, 42, 50, "PASTE", P, 'p', kCmdPaste},
    {32, 52, 42, 52, "MIX", P, 'x', kCmdMix},
    {32, 54, 42, 54, "ZERO", P, 'Z', kCmdZero},
    {32, 56, 42, 56, "REMOVE", P, 'D', kCmdRemoveArea},
    {32, 58, 42, 58, "PASTE ZERO", P, 'X', kCmdPasteZero},
    {32, 60, 42, 60, "SAVE AREA", P, 'S', kCmdSaveArea},
    {20, 64, 30, 64, "Amiga<->PC", P, 'A', kCmdAmigaPc},
    {20, 66, 30, 66, "SB/digfix", P, 'F', kCmdDigFix},
    {20, 69, 30, 69, "Boost:hi", P, 0, kCmdBoostHigh},
    {20, 71, 30, 71, "F:Hi-pass", P, 0, kCmdHighPass},
    {20, 73, 30, 73, "F:Lo-pass", P, 0, kCmdLowPass},
    {20, 76, 30, 76, "MaximizeVol", P, 0, kCmdMaximizeVolume},
    {20, 78, 30, 78, "Set volume", P, 0, kCmdSetVolume},
    {20, 80, 30, 80, "Slide vol.", P, 0, kCmdSlideVolume},
    {20, 82, 30, 82, "Smooth ends", P, 0, kCmdSmoothEnds},
    {20, 85, 30, 85, "MakeMajor", P, 0, kCmdMakeMajor},
    {20, 87, 30, 87, "MakeMinor", P, 0, kCmdMakeMinor},
    {20, 89, 30, 89, "MakeCustom", P, 0, kCmdMakeCustom},
    {32, 64, 42, 64, "MoveCenter", P, 0, kCmdMoveCenter},
    {32, 66, 42, 66, "AutoCenter", P, 0, kCmdAutoCenter},
    {32, 69, 42, 69, "Resample", P, 0, kCmdResample},
    {32, 71, 42, 71, "Halve", P, 0, kCmdHalve},
    {32, 73, 42, 73, "Double", P, 0, kCmdDouble},
    {32, 76, 42, 76, "Reverse", P, 0, kCmdReverse},
    {32, 78, 42, 78, "Reverb", P, 0, kCmdReverb},
    {32, 80, 42, 80, "Echo", P, 0, kCmdEcho},
    {32, 82, 42, 82, "BlastEcho", P, 0, kCmdBlastEcho},
    {32, 84, 42, 84, "CrossFade", P, 0, kCmdCrossFade},
    {32, 86, 42, 86, "Robotize", P, 0, kCmdRobotize},
    {32, 88, 42, 88, "Flanging", P, 0, kCmdFlanging},
    {45, 44, 50, 44, "Memory", RS, kKeyShiftF2, kCmdPanelMemory},
    {45, 46, 50, 46, "Vars", R, kKeyShiftF2 + 1, kCmdPanelVars},
    {45, 48, 50, 48, "", R, kKeyShiftF2 + 2, kCmdPanelBlank},
    {45, 50, 50, 50, "Debug", R, kKeyShiftF2 + 3, kCmdPanelDebug},
    {45, 52, 50, 52, "Debug2", R, kKeyShiftF2 + 4, kCmdPanelDebug2},
    {45, 54, 50, 54, "Scope", R, kKeyShiftF2 + 5, kCmdPanelScope},
    {45, 56, 50, 56, "Spectr", R, kKeyShiftF2 + 6, kCmdPanelSpectrum},
    {3, 62, 17, 62, "Emphaz.curve", TON, 0, kCmdEmphasis},
    {3, 64, 17, 64, "Dig.pass.thr.", T, 0, kCmdPassThrough},
    {3, 66, 17, 66, "Scope hold", T, 0, kCmdScopeHold},
    {3, 68, 17, 68, "Digitz.wait", TON, 0, kCmdDigWait},
    {3, 70, 17, 70, "Save header", T, 0, kCmdSaveHeader},
    {3, 72, 17, 72, "Debugmode", T, 0, kCmdDebugmode},
    {3, 74, 17, 74, "Save settings", P, 0, kCmdSaveSettings},
    {55, 61, 77, 61, "Redraw all", P, 'R', kCmdRedrawAll},
    {55, 63, 77, 63, "DOS shell", P, 0, kCmdDosShell},
    {55, 67, 77, 67, "SM: Load order string", P, 't', kCmdSmLoadString},
    {55, 69, 77, 69, "SM: Load order file", P, 'T', kCmdSmLoadFile},
    {55, 71, 77, 71, "SM: Play", P, 'y', kCmdSmPlay},
    {55, 73, 77, 73, "SM: Remove marked", P, 0, kCmdSmRemoveMarked},
    {3, 1, 6, 1, "Quit", P, kKeyEsc, kCmdQuit},
    {73, 1, 76, 1, "Help", P, kKeyF1, kCmdHelp},
    {45, 77, 47, 77, "To\x18", P, 0, kCmdToUpper},
    {49, 77, 51, 77, "To\x19", P, 0, kCmdToLower},
    {53, 77, 55, 77, "ToO", P, 0, kCmdToOther},
    {57, 77, 61, 77, "SaveC", P, 's', kCmdSaveCurrent},
    {63, 77, 68, 77, "Revert", P, 'e', kCmdRevert},
    {70, 77, 75, 77, "NameLd", P, 'l', kCmdNameLoad},
    {45, 79, 54, 79, "Add NoName", P, 0, kCmdAddNoName},
    {56, 79, 59, 79, "Mark", P, 0, kCmdMark},
    {60, 82, 60, 87, "\x1B\nL\nO\nA\nD\n\x1B", P, 0, kCmdLoad},
    {60, 90, 60, 95, "\x1A\nS\nA\nV\nE\n\x1A", P, 0, kCmdSave},
    {77, 82, 77, 87, "R\nE\nM\nO\nV\nE", P, 0, kCmdRemoveSample},
    {77, 90, 77, 95, "R\nE\nN\nA\nM\nE", P, 0, kCmdRename},
    {58, 81, 58, 81, "\x18", P, 0, kCmdMemoryUp},
    {58, 96, 58, 96, "\x19", P, 0, kCmdMemoryDown},
    {75, 81, 75, 81, "\x18", P, 0, kCmdDiskUp},
    {75, 96, 75, 96, "\x19", P, 0, kCmdDiskDown},
};

void buttonadd(const Button& b) {
    if (buttons.ButtonCount < kButtonSlots) buttons.ButtonTable[buttons.ButtonCount] = b;
    ++buttons.ButtonCount;
}

void setflags(int16_t cmd, uint8_t flags) { buttons.ButtonTable[buttoncmdseek(cmd)].flags = flags; }

uint8_t toggleflags(int on) { return on ? TON : T; }

}  // namespace

void buttonsinit() {
    buttons.ButtonCount = 0;
    buttons.PressedButton = -1;
    for (const Button& b : kButtons) buttonadd(b);
    buttons.RunButtonsFirst = 8;
    buttons.ScrollButtonsFirst = 13;
    buttons.ListArrowsFirst = 101;
    buttonsync();
    buttonscheck();
}

void buttonsync() {
    for (int16_t k = 0; k < 4; ++k) setflags(int16_t(kCmdRangeArea + k), engine.rangemode == kRangeArea + k ? RS : R);
    setflags(kCmdLoopPlay, toggleflags(switches.loopplay));
    setflags(kCmdFromCursor, toggleflags(switches.fromcursor));
    for (int16_t k = 0; k < 7; ++k)
        setflags(int16_t(kCmdPanelMemory + k), app.SelectedPanel == kPanelMemory + k ? RS : R);
    setflags(kCmdEmphasis, toggleflags(switches.emphasis));
    setflags(kCmdPassThrough, toggleflags(zstate.zpassthru));
    setflags(kCmdScopeHold, toggleflags(switches.scopehold));
    setflags(kCmdDigWait, toggleflags(switches.digwait));
    setflags(kCmdSaveHeader, toggleflags(switches.saveheader));
    setflags(kCmdDebugmode, toggleflags(switches.debugmode));
}

void buttonscheck() {
    if (buttons.ButtonCount >= kButtonSlots) {
        pc::con_printf("BUTTONMANAGER: Button-overflow!");
        throw Fatal{};
    }
    bool duplicate = false;
    for (int i = 0; i < buttons.ButtonCount; ++i) {
        uint16_t key = buttons.ButtonTable[i].key;
        if (!key) continue;
        for (int j = 0; j < buttons.ButtonCount; ++j) {
            if (j == i || buttons.ButtonTable[j].key != key) continue;
            pc::con_printf("BUTTONMANAGER: Duplicate shortcut: %i (%c)\n", key, key >= 32 && key <= 255 ? key : '.');
            duplicate = true;
        }
    }
    if (duplicate) throw Fatal{};
}
