#include "core/mainloop.h"

#include <cstdint>
#include <string>

#include "core/caption.h"
#include "core/dispatch.h"
#include "core/quit.h"
#include "core/samplecommands.h"
#include "core/wheel.h"
#include "edit/areadrag.h"
#include "edit/history.h"
#include "gfx/keyboard.h"
#include "gfx/keys.h"
#include "gfx/mouse.h"
#include "gfx/state.h"
#include "gfx/video.h"
#include "gui/buttons.h"
#include "model/app.h"
#include "model/commands.h"
#include "model/config.h"
#include "model/dialogs.h"
#include "model/pump.h"
#include "pc/display.h"
#include "pc/drops.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"
#include "views/hitboxes.h"
#include "views/info.h"
#include "views/screen.h"
#include "views/windowowner.h"
#include "views/windows.h"

namespace {

constexpr uint16_t kLeft = 1, kRight = 2, kChanged = 256;

struct Pointer {
    int16_t x = 0, y = 0;
    uint16_t buttons = 0;
    bool operator==(const Pointer&) const = default;
};
Pointer last;

// The window's caption, asked for only when it changes.
void showtitle() {
    static std::string shown;
    std::string caption = windowcaption();
    if (caption == shown) return;
    shown = caption;
    pc::set_display_title(caption);
}

// Serves the redraw requests; true when there was anything to draw.
bool redraw() {
    bool drew = false;
    if (takememorychanged()) {
        vmfreespace();
        if (app.SelectedPanel == kPanelMemory) requestpanel(kPanelValues);
    }
    if (app.InfoDirty) {
        pointerhide();
        infoview(app.InfoDirty);
        pointershow();
        app.InfoDirty = 0;
        for (int w = 0; w < 2; ++w)
            if (app.WindowSample[w] != kNoSample) smpclamp(app.WindowSample[w]);
        drew = true;
    }
    if (app.WindowDirty) {
        int16_t w = app.WindowDirty;
        app.WindowDirty = 0;
        // Bit 0 names the active window by its own bit, so that each window is drawn once and
        // a request for the active one is never dropped beside one for the other.
        if (w & 1) w |= app.ActiveWindow == 0 ? 2 : 4;
        pointerhide();
        if (w & 2) windraw(0);
        if (w & 4) windraw(1);
        pointershow();
        drew = true;
    }
    if (app.PanelDirty) {
        pointerhide();
        panelview(app.PanelDirty);
        pointershow();
        app.PanelDirty = 0;
        drew = true;
    }
    if (app.ListsDirty) {
        pointerhide();
        listview(app.ListsDirty);
        pointershow();
        app.ListsDirty = 0;
        drew = true;
    }
    // The caption follows the active window and its sample's unsaved mark.
    if (drew) showtitle();
    return drew;
}

void key(uint16_t code) {
    bool shift = gfx.keyboard.KeyDown[kScanLeftShift] || gfx.keyboard.KeyDown[kScanRightShift];
    // Keypad digits with Shift held must not reach the digit shortcuts.
    if (shift && code >= '0' && code <= '9') return;
    switch (code) {
    case kKeyEsc:
        if (askquit()) app.QuitFlag = 1;
        break;
    case '[':
        activatewindow(0);
        requestinfo(kInfoTitles);
        break;
    case ']':
        activatewindow(1);
        requestinfo(kInfoTitles);
        break;
    case kKeyShiftF1:
        app.KeyInfo = int16_t(app.KeyInfo ^ 1);
        pointerhide();
        buttondraw(-1);
        pointershow();
        break;
    case kKeyAltF1:
        pointerhide();
        attrchart();
        pointershow();
        break;
    case kKeyCtrlZ: dispatch(kCmdUndo, kTypeOther); break;
    case kKeyCtrlY: dispatch(kCmdRedo, kTypeOther); break;
    case kKeyCtrlPageDown: scrollview(64); break;
    case kKeyCtrlPageUp: scrollview(-64); break;
    default: buttoninvoke(int16_t(-code)); break;  // F1 too: the Help button's shortcut
    }
}

// A click on a window's info line shows its next layout, after the last the first.
void nextinfomode(int w) {
    app.InfoLineMode[w] = int16_t((app.InfoLineMode[w] + 1) % kInfoModes);
    requestinfo(kInfoLines);
}

// The list boxes take a left press on one of their rows.
void listclick(int16_t x, int16_t y, uint16_t buttons) {
    if (!(buttons & kChanged) || !(buttons & kLeft)) return;
    int16_t column = int16_t(x / kCellPixels), row = int16_t(y / kCellPixels);
    if (kMemoryRows.holds(column, row)) {
        if (app.ListFocus != 0) {
            app.ListFocus = 0;
            requestlists(kListsAll);
        }
        app.MemorySelection = int16_t(app.MemoryTop + (row - kMemoryRows.top));
        requestlists(kListMemory);
    } else if (kDiskRows.holds(column, row)) {
        if (app.ListFocus != 1) {
            app.ListFocus = 1;
            requestlists(kListsAll);
        }
        app.DiskSelection = int16_t(app.DiskTop + (row - kDiskRows.top));
        requestlists(kListDisk);
    }
}

// Returns false when the pointer did not change.
bool mouse() {
    if (int16_t notches = takewheel()) {
        wheelturn(gfx.video.pointerx, gfx.video.pointery, notches);
        return true;
    }
    Pointer now{gfx.video.pointerx, gfx.video.pointery, gfx.video.buttons};
    if (now == last) return false;
    int16_t column = int16_t(now.x / kCellPixels), row = int16_t(now.y / kCellPixels);
    uint16_t changed = 0;
    bool twice = false;
    if (now.buttons != last.buttons) {
        bool leftdown = now.buttons & kLeft, wasleft = last.buttons & kLeft;
        bool rightdown = now.buttons & kRight, wasright = last.buttons & kRight;
        if (leftdown) {
            twice = app.ClickCounter < 4;
            app.ClickCounter = 0;
        }
        if (leftdown && !wasleft) {
            if (kInfoLine[0].holds(column, row)) {
                nextinfomode(0);
            } else if (kInfoLine[1].holds(column, row)) {
                nextinfomode(1);
            } else {
                dispatch(buttonpress(now.x, now.y), kTypeLeft);
            }
        }
        if (rightdown && !wasright) dispatch(buttonpress(now.x, now.y), kTypeRight);
        if (!leftdown && wasleft && dispatch(buttonrelease(), kTypeLeft)) app.ClickCounter = 5;
        if (!rightdown && wasright) dispatch(buttonrelease(), kTypeRight);
        changed = kChanged;
    }
    uint16_t event = uint16_t(now.buttons + changed);
    if (kListBoxes.holds(column, row)) {
        // The focus tested is the one before this click.
        if (twice && app.ListFocus == 0 && kMemoryTwice.holds(column, row))
            buttoninvoke(kCmdToOther);
        else if (twice && app.ListFocus == 1 && kDiskTwice.holds(column, row))
            buttoninvoke(kCmdLoad);
        listclick(now.x, now.y, event);
    }
    if (app.DragWindow)
        areadrag(int16_t(app.DragWindow - 1), int16_t(now.x - kWindowLeft),
                 int16_t(now.y - windowtop(app.DragWindow - 1)), event);
    else if (kWindowRows[0].holds(column, row))
        areadrag(0, int16_t(now.x - kWindowLeft), int16_t(now.y - windowtop(0)), event);
    else if (kWindowRows[1].holds(column, row))
        areadrag(1, int16_t(now.x - kWindowLeft), int16_t(now.y - windowtop(1)), event);
    last = now;
    pointershow();
    if (config.MouseValue == 0) mouseevent(now.x, now.y, now.buttons);
    return true;
}

// One pass; false when it found nothing to do.
bool pass() {
    pump();
    if (quitasked()) app.QuitFlag = 1;
    mixreport();
    pointerforce();
    bool busy = redraw();
    if (!gfx.keyboard.KeyboardLock && pc::bios_keyready()) {
        key(getkey());
        busy = true;
    }
    // One drop a pass, so that each is drawn before the next loads.
    if (std::string dropped; pc::take_drop(dropped)) {
        loaddropped(dropped);
        busy = true;
    }
    return mouse() || busy;
}

}  // namespace

int buttoninvoke(int16_t code) {
    if (code < 0) {
        int16_t i = 0;
        while (i < buttons.ButtonCount && buttons.ButtonTable[i].key != uint16_t(-code)) ++i;
        if (i == buttons.ButtonCount) return 0;
        code = buttons.ButtonTable[i].cmd;
    }
    const Button& b = buttons.ButtonTable[buttoncmdseek(code)];
    buttonpress(int16_t(8 * b.x1 + 1), int16_t(8 * b.y1 + 1));
    dispatch(code, 1);
    buttonrelease();
    return 0;
}

void mainloop() {
    last = Pointer{};
    while (!app.QuitFlag)
        if (!pass()) pc::wait_step();
}
