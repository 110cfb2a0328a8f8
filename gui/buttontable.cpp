// The buttons of the main screen, their synchronisation with the switches, and the checks
// made when the table is built.
#include <cstddef>

#include "core/fatal.h"
#include "core/state.h"
#include "driver/zstate.h"
#include "sound/mixer.h"
#include "gui/buttons.h"
#include "pc/dos.h"

namespace {

constexpr uint8_t P = kButtonUp;                            // plain
constexpr uint8_t R = kButtonRadio | kButtonUp;             // radio
constexpr uint8_t RS = kButtonRadio | kButtonDown;          // radio, selected
constexpr uint8_t RUN = kButtonRun | kButtonUp;             // run group
constexpr uint8_t T = kButtonToggle | kButtonUp;            // toggle, off
constexpr uint8_t TON = kButtonToggle | kButtonOn | kButtonUp;  // toggle, on

constexpr uint16_t kEnter = 13, kCtrlEnter = 10, kEsc = 27, kF1 = 1059, kShiftF2 = 1085;

// In creation order; the order is significant.
const Button kButtons[] = {
    {4, 22, 9, 22, "Upper:", P, 0, 5},
    {41, 22, 46, 22, "Lower:", P, 0, 6},
    {3, 52, 10, 54, "\n  STOP ", P, kEnter, 311},
    {12, 52, 17, 54, "\n HALT ", P, kCtrlEnter, 312},
    {12, 44, 17, 44, " Area ", R, '1', 302},
    {12, 46, 17, 46, " Loop ", R, '2', 303},
    {12, 48, 17, 48, "Screen", RS, '3', 304},
    {12, 50, 17, 50, "Sample", R, '4', 305},
    {3, 44, 10, 48, "\n\n  PLAY ", RUN, ' ', 301},
    {3, 56, 10, 58, "\n RECORD ", RUN, 'r', 315},
    {12, 56, 17, 58, "\nANALYZ", RUN, 'a', 316},
    {3, 50, 7, 50, "Loop", TON, 'L', 309},
    {9, 50, 10, 50, "C", T, 'C', 310},
    {53, 54, 54, 56, "\n\x11\x11", P, 0, 22},
    {56, 54, 58, 56, "\n \x11 ", P, 0, 23},
    {60, 54, 62, 56, "\n \x10 ", P, 0, 24},
    {64, 54, 65, 56, "\n\x10\x10", P, 0, 25},
    {68, 54, 71, 54, "PREV", P, '<', 20},
    {73, 54, 76, 54, "NEXT", P, '>', 21},
    {68, 56, 76, 56, "SET VALUE", P, '*', 26},
    {20, 44, 30, 44, "VIEW ALL", P, 'v', 30},
    {20, 46, 30, 46, "ZOOM AREA", P, 'z', 31},
    {20, 48, 30, 48, "UNZOOM", P, 'u', 32},
    {20, 50, 30, 50, "MARK SCRN", P, 'm', 33},
    {20, 52, 30, 52, "UNMARK", P, 'n', 34},
    {20, 56, 22, 56, "\x11\x11\x11", P, ';', 36},
    {24, 56, 26, 56, "[F]", P, 0, 54},
    {28, 56, 30, 56, "\x10\x10\x10", P, ':', 37},
    {20, 54, 22, 54, "BEG", P, ',', 50},
    {24, 54, 26, 54, "POS", P, 'P', 38},
    {28, 54, 30, 54, "END", P, '.', 51},
    {20, 60, 24, 60, "Ar\x10" "Lo", P, 0, 52},
    {26, 60, 30, 60, "Lo\x10" "Ar", P, 0, 53},
    {20, 58, 30, 58, "SampleRate", P, '?', 27},
    {32, 44, 42, 44, "CUT", P, 'c', 401},
    {32, 46, 42, 46, "COPY", P, 'o', 402},
    {32, 48, 42, 48, "DUPLICATE", P, 'd', 409},
    {32, 50, 42, 50, "PASTE", P, 'p', 403},
    {32, 52, 42, 52, "MIX", P, 'x', 404},
    {32, 54, 42, 54, "ZERO", P, 'Z', 405},
    {32, 56, 42, 56, "REMOVE", P, 'D', 408},
    {32, 58, 42, 58, "PASTE ZERO", P, 'X', 407},
    {32, 60, 42, 60, "SAVE AREA", P, 'S', 406},
    {20, 64, 30, 64, "Amiga<->PC", P, 'A', 1004},
    {20, 66, 30, 66, "SB/digfix", P, 'F', 1013},
    {20, 69, 30, 69, "Boost:hi", P, 0, 1006},
    {20, 71, 30, 71, "F:Hi-pass", P, 0, 1007},
    {20, 73, 30, 73, "F:Lo-pass", P, 0, 1005},
    {20, 76, 30, 76, "MaximizeVol", P, 0, 1001},
    {20, 78, 30, 78, "Set volume", P, 0, 1002},
    {20, 80, 30, 80, "Slide vol.", P, 0, 1003},
    {20, 82, 30, 82, "Smooth ends", P, 0, 1010},
    {20, 85, 30, 85, "MakeMajor", P, 0, 1021},
    {20, 87, 30, 87, "MakeMinor", P, 0, 1022},
    {20, 89, 30, 89, "MakeCustom", P, 0, 1024},
    {32, 64, 42, 64, "MoveCenter", P, 0, 1019},
    {32, 66, 42, 66, "AutoCenter", P, 0, 1014},
    {32, 69, 42, 69, "Resample", P, 0, 1015},
    {32, 71, 42, 71, "Halve", P, 0, 1016},
    {32, 73, 42, 73, "Double", P, 0, 1017},
    {32, 76, 42, 76, "Reverse", P, 0, 1011},
    {32, 78, 42, 78, "Reverb", P, 0, 1025},
    {32, 80, 42, 80, "Echo", P, 0, 1012},
    {32, 82, 42, 82, "BlastEcho", P, 0, 1020},
    {32, 84, 42, 84, "CrossFade", P, 0, 1018},
    {32, 86, 42, 86, "Robotize", P, 0, 1009},
    {32, 88, 42, 88, "Flanging", P, 0, 1023},
    {45, 44, 50, 44, "Memory", RS, kShiftF2, 10},
    {45, 46, 50, 46, "Vars", R, kShiftF2 + 1, 13},
    {45, 48, 50, 48, "", R, kShiftF2 + 2, 14},
    {45, 50, 50, 50, "Debug", R, kShiftF2 + 3, 11},
    {45, 52, 50, 52, "Debug2", R, kShiftF2 + 4, 12},
    {45, 54, 50, 54, "Scope", R, kShiftF2 + 5, 15},
    {45, 56, 50, 56, "Spectr", R, kShiftF2 + 6, 16},
    {3, 62, 17, 62, "Emphaz.curve", TON, 0, 40},
    {3, 64, 17, 64, "Dig.pass.thr.", T, 0, 42},
    {3, 66, 17, 66, "Scope hold", T, 0, 44},
    {3, 68, 17, 68, "Digitz.wait", TON, 0, 45},
    {3, 70, 17, 70, "Save header", T, 0, 46},
    {3, 72, 17, 72, "Debugmode", T, 0, 43},
    {3, 74, 17, 74, "Save settings", P, 0, 90},
    {55, 61, 77, 61, "Redraw all", P, 'R', 3},
    {55, 63, 77, 63, "DOS shell", P, 0, 8},
    {55, 67, 77, 67, "SM: Load order string", P, 't', 61},
    {55, 69, 77, 69, "SM: Load order file", P, 'T', 64},
    {55, 71, 77, 71, "SM: Play", P, 'y', 62},
    {55, 73, 77, 73, "SM: Remove marked", P, 0, 63},
    {3, 1, 6, 1, "Quit", P, kEsc, 1},
    {73, 1, 76, 1, "Help", P, kF1, 2},
    {45, 77, 47, 77, "To\x18", P, 0, 213},
    {49, 77, 51, 77, "To\x19", P, 0, 214},
    {53, 77, 55, 77, "ToO", P, 0, 217},
    {57, 77, 61, 77, "SaveC", P, 's', 220},
    {63, 77, 68, 77, "Revert", P, 'e', 221},
    {70, 77, 75, 77, "NameLd", P, 'l', 219},
    {45, 79, 54, 79, "Add NoName", P, 0, 212},
    {56, 79, 59, 79, "Mark", P, 0, 218},
    {60, 82, 60, 87, "\x1B\nL\nO\nA\nD\n\x1B", P, 0, 210},
    {60, 90, 60, 95, "\x1A\nS\nA\nV\nE\n\x1A", P, 0, 211},
    {77, 82, 77, 87, "R\nE\nM\nO\nV\nE", P, 0, 215},
    {77, 90, 77, 95, "R\nE\nN\nA\nM\nE", P, 0, 216},
    {58, 81, 58, 81, "\x18", P, 0, 201},
    {58, 96, 58, 96, "\x19", P, 0, 202},
    {75, 81, 75, 81, "\x18", P, 0, 203},
    {75, 96, 75, 96, "\x19", P, 0, 204},
};

void buttonadd(const Button& b) {
    if (ButtonCount < kButtonSlots) ButtonTable[ButtonCount] = b;
    ++ButtonCount;
}

void setflags(int16_t cmd, uint8_t flags) { ButtonTable[buttoncmdseek(cmd)].flags = flags; }

uint8_t toggleflags(int on) { return on ? TON : T; }

}  // namespace

void buttonsinit() {
    ButtonCount = 0;
    PressedButton = -1;
    for (const Button& b : kButtons) buttonadd(b);
    RunButtonsFirst = 8;
    ScrollButtonsFirst = 13;
    ListArrowsFirst = 101;
    buttonsync();
    buttonscheck();
}

void buttonsync() {
    for (int16_t k = 0; k < 4; ++k) setflags(int16_t(302 + k), rangemode == k + 1 ? RS : R);
    setflags(309, toggleflags(loopplay));
    setflags(310, toggleflags(fromcursor));
    for (int16_t k = 0; k < 7; ++k) setflags(int16_t(10 + k), SelectedPanel == k + 1 ? RS : R);
    setflags(40, toggleflags(emphasis));
    setflags(42, toggleflags(zstate.zpassthru));
    setflags(44, toggleflags(scopehold));
    setflags(45, toggleflags(digwait));
    setflags(46, toggleflags(saveheader));
    setflags(43, toggleflags(debugmode));
}

void buttonscheck() {
    if (ButtonCount >= kButtonSlots) {
        pc::con_printf("BUTTONMANAGER: Button-overflow!");
        throw Fatal{};
    }
    bool duplicate = false;
    for (int i = 0; i < ButtonCount; ++i) {
        uint16_t key = ButtonTable[i].key;
        if (!key) continue;
        for (int j = 0; j < ButtonCount; ++j) {
            if (j == i || ButtonTable[j].key != key) continue;
            pc::con_printf("BUTTONMANAGER: Duplicate shortcut: %i (%c)\n", key, key >= 32 && key <= 255 ? key : '.');
            duplicate = true;
        }
    }
    if (duplicate) throw Fatal{};
}
