#include "core/mainloop.h"

#include <cstdint>
#include <string>

#include "core/dispatch.h"
#include "core/pump.h"
#include "core/quit.h"
#include "core/state.h"
#include "core/wheel.h"
#include "edit/areadrag.h"
#include "edit/history.h"
#include "gfx/keyboard.h"
#include "gfx/mouse.h"
#include "gfx/video.h"
#include "gui/buttons.h"
#include "gui/dialogs.h"
#include "pc/display.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/vm.h"
#include "views/info.h"
#include "views/screen.h"
#include "views/windows.h"

namespace {

constexpr uint8_t kLeftShift = 0x2A, kRightShift = 0x36;
constexpr uint16_t kLeft = 1, kRight = 2, kChanged = 256;

struct Pointer {
    int16_t x = 0, y = 0;
    uint16_t buttons = 0;
    bool operator==(const Pointer&) const = default;
};
Pointer last;

// The window's caption names the active sample by its file, as its window's title does; asked
// for only when it changes.
void showtitle() {
    static std::string shown;
    int16_t s = WindowSample[ActiveWindow];
    std::string title = "Korvante V3.0";
    if (s != kNoSample && !SampleTable[s].FileName.empty()) {
        const std::string& file = SampleTable[s].FileName;
        title += " - " + file.substr(file.rfind('/') + 1);
    }
    if (title == shown) return;
    shown = title;
    pc::set_display_title(title);
}

// Serves the redraw requests; true when there was anything to draw.
bool redraw() {
    bool drew = false;
    if (MemoryChanged) {
        MemoryChanged = false;
        vmfreespace();
        if (SelectedPanel == 1) PanelDirty = 1;
    }
    if (InfoDirty) {
        pointerhide();
        infoview(InfoDirty);
        pointershow();
        InfoDirty = 0;
        showtitle();
        for (int w = 0; w < 2; ++w)
            if (WindowSample[w] != kNoSample) smpclamp(WindowSample[w]);
        drew = true;
    }
    if (WindowDirty) {
        int16_t w = WindowDirty;
        WindowDirty = 0;
        // Bit 0 names the active window by its own bit, so that each window is drawn once and
        // a request for the active one is never dropped beside one for the other.
        if (w & 1) w |= ActiveWindow == 0 ? 2 : 4;
        pointerhide();
        if (w & 2) windraw(0);
        if (w & 4) windraw(1);
        pointershow();
        drew = true;
    }
    if (PanelDirty) {
        pointerhide();
        panelview(PanelDirty);
        pointershow();
        PanelDirty = 0;
        drew = true;
    }
    if (ListsDirty) {
        pointerhide();
        listview(ListsDirty);
        pointershow();
        ListsDirty = 0;
        drew = true;
    }
    return drew;
}

void key(uint16_t code) {
    bool shift = KeyDown[kLeftShift] || KeyDown[kRightShift];
    // Keypad digits with Shift held must not reach the digit shortcuts.
    if (shift && code >= '0' && code <= '9') return;
    switch (code) {
    case 27:
        if (askquit()) QuitFlag = 1;
        break;
    case '[': activatewindow(0); InfoDirty = 1; break;
    case ']': activatewindow(1); InfoDirty = 1; break;
    case 1084:
        KeyInfo = int16_t(KeyInfo ^ 1);
        pointerhide();
        buttondraw(-1);
        pointershow();
        break;
    case 1104: pointerhide(); attrchart(); pointershow(); break;
    case kCtrlZ: dispatch(kUndo, kTypeOther); break;
    case kCtrlY: dispatch(kRedo, kTypeOther); break;
    case 1118: scrollview(64); break;
    case 1132: scrollview(-64); break;
    default: buttoninvoke(int16_t(-code)); break;  // F1 too: the Help button's shortcut
    }
}

// The list boxes take a left press on one of their rows.
void listclick(int16_t x, int16_t y, uint16_t buttons) {
    if (!(buttons & kChanged) || !(buttons & kLeft)) return;
    int16_t column = x / 8, row = y / 8;
    if (row < 81 || row > 96) return;
    if (column >= 45 && column <= 56) {
        if (ListFocus != 0) {
            ListFocus = 0;
            ListsDirty = 255;
        }
        MemorySelection = int16_t(MemoryTop + (row - 81));
        ListsDirty |= 1;
    } else if (column >= 62 && column <= 73) {
        if (ListFocus != 1) {
            ListFocus = 1;
            ListsDirty = 255;
        }
        DiskSelection = int16_t(DiskTop + (row - 81));
        ListsDirty |= 2;
    }
}

// Returns false when the pointer did not change.
bool mouse() {
    if (video.wheel) {
        int16_t notches = video.wheel;
        video.wheel = 0;
        wheelturn(video.pointerx, video.pointery, notches);
        return true;
    }
    Pointer now{video.pointerx, video.pointery, video.buttons};
    if (now == last) return false;
    int16_t column = now.x / 8, row = now.y / 8;
    uint16_t changed = 0;
    bool twice = false;
    if (now.buttons != last.buttons) {
        bool leftdown = now.buttons & kLeft, wasleft = last.buttons & kLeft;
        bool rightdown = now.buttons & kRight, wasright = last.buttons & kRight;
        if (leftdown) {
            twice = ClickCounter < 4;
            ClickCounter = 0;
        }
        if (leftdown && !wasleft) {
            if (row == 20 && column >= 3 && column <= 76) {
                ++InfoLineMode[0];
                InfoDirty = 2;
            } else if (row == 41 && column >= 3 && column <= 76) {
                ++InfoLineMode[1];
                InfoDirty = 2;
            } else {
                dispatch(buttonpress(now.x, now.y), kTypeLeft);
            }
        }
        if (rightdown && !wasright) dispatch(buttonpress(now.x, now.y), kTypeRight);
        if (!leftdown && wasleft && dispatch(buttonrelease(), kTypeLeft)) ClickCounter = 5;
        if (!rightdown && wasright) dispatch(buttonrelease(), kTypeRight);
        changed = kChanged;
    }
    uint16_t event = uint16_t(now.buttons + changed);
    if (column >= 45 && column <= 76 && row >= 81 && row <= 96) {
        // The focus tested is the one before this click.
        if (twice && ListFocus == 0 && column <= 57)
            buttoninvoke(217);
        else if (twice && ListFocus == 1 && column >= 61 && column <= 74)
            buttoninvoke(210);
        listclick(now.x, now.y, event);
    }
    if (DragWindow)
        areadrag(int16_t(DragWindow - 1), int16_t(now.x - 24), int16_t(now.y - windowtop(DragWindow - 1)), event);
    else if (row >= 3 && row <= 18)
        areadrag(0, int16_t(now.x - 24), int16_t(now.y - 24), event);
    else if (row >= 24 && row <= 39)
        areadrag(1, int16_t(now.x - 24), int16_t(now.y - 192), event);
    last = now;
    pointershow();
    if (MouseValue == 0) mouseevent(now.x, now.y, now.buttons);
    return true;
}

// One pass; false when it found nothing to do.
bool pass() {
    pump();
    if (quitasked()) QuitFlag = 1;
    mixreport();
    pointerforce();
    bool busy = redraw();
    if (!KeyboardLock && pc::bios_keyready()) {
        key(getkey());
        busy = true;
    }
    return mouse() || busy;
}

}  // namespace

void mainloop() {
    last = Pointer{};
    while (!QuitFlag)
        if (!pass()) pc::wait_step();
}
