#pragma once
// The program's windows, selections, focus and the redraw requests that commands raise and
// only the main loop serves. core/ writes it, views/ the windows (views/windowowner.h), gui/
// DialogOpen, edit/ DragWindow (scripts/state-owners); the other folders ask through the
// functions below.
#include <cstdint>

constexpr int16_t kNoSample = 64;  // the sample table's null record

// What a redraw request asks for. Windows: the active one, the upper, the lower, both.
enum : int16_t { kRedrawActive = 1, kRedrawUpper = 2, kRedrawLower = 4, kRedrawAll = 255 };
// Info lines: with the windows' titles, the lines alone, or everything.
enum : int16_t { kInfoTitles = 1, kInfoLines = 2, kInfoAll = 255 };
// Status panel: its values, or its frame too.
enum : int16_t { kPanelValues = 1, kPanelFrame = 255 };
// List boxes: the memory box, the disk box, both with their frames (the SM list comes with any).
enum : int16_t { kListMemory = 1, kListDisk = 2, kListsAll = 255 };

// What the status panel shows (SelectedPanel).
enum Panel : int16_t {
    kPanelMemory = 1,
    kPanelDebug,
    kPanelDebug2,
    kPanelVars,
    kPanelBlank,
    kPanelScope,
    kPanelSpectrum
};

struct AppState {
    // The two sample windows: 0 upper, 1 lower.
    int16_t WindowSample[2] = {kNoSample, kNoSample};
    int16_t ActiveWindow = 1;
    int32_t Samplerate = 13000;
    int16_t InfoLineMode[2] = {0, 0};
    // The window (0 upper, 1 lower) the next placement fills; -1 between commands.
    int16_t PendingWindow = -1;

    int16_t InfoDirty = 0, WindowDirty = 0, PanelDirty = 0, ListsDirty = 0;

    int16_t ListFocus = -1, MemorySelection = 0, MemoryTop = 0, DiskSelection = 0, DiskTop = 0;
    int16_t SelectedPanel = kPanelMemory;
    int16_t DragWindow = 0;
    int16_t QuitFlag = 0;
    // Timer ticks since the last left press; a press while it is below 4 is a double click.
    int16_t ClickCounter = 0;
    // 1 while the buttons show their shortcut keys (Shift+F1).
    int16_t KeyInfo = 0;
    // 1 while a modal dialog is open or the status box is drawn: the pump and the sound engine
    // leave the screen alone then.
    int16_t DialogOpen = 0;
};
extern AppState app;

// The requests any folder raises; only core/'s main loop serves and clears them. A request
// adds to those pending, never takes one back.
void requestwindows(int16_t windows);
void requestinfo(int16_t parts);
void requestpanel(int16_t parts);
void requestlists(int16_t boxes);

// The list selections the folders below the views move: core/ owns them otherwise.
void selectmemory(int16_t row);
void selectdisk(int16_t row, int16_t top);
// No list box has the keyboard's focus.
void dropfocus();

// What the views keep between draws.
struct ViewState {
    // The chunk (Debug), sample (Debug2) or line 0..2 (Vars) the status panel shows.
    int16_t panelindex = 0;
    // 1 while the window drawer runs the pump: the mixer leaves the cursors alone then.
    int16_t wavedrawing = 0;
    // 1 from the start to the end of windraw: the sound engine leaves the pointer hidden then.
    int16_t windowbusy = 0;
    // The leading slots in use, as the memory box last counted them.
    int16_t MemoryCount = 0;
};
extern ViewState view;
