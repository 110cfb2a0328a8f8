#pragma once
// Program-wide state of the application core: the start-up settings, the windows, and the
// redraw requests that commands set and the main loop serves.
#include <cstdint>
#include <string>

// Start-up settings.
extern int16_t DebugInfo;
extern std::string Homedir;  // the directory current at start, ending in "/"
// Where the swap file and the settings file live, each ending in "/"; empty means Homedir.
extern std::string SwapFolder, SettingsFolder;
extern int16_t VideoType;    // 1 EGA, 2 VGA, 0 none
extern int16_t PaletteNumber;
extern int16_t MouseValue;  // 0: the keyboard mouse
extern int16_t KeyMouseStep;
extern int32_t minrecrate, maxrecrate, minplayrate, maxplayrate;

// The two sample windows: 0 upper, 1 lower; 64 = no sample.
extern int16_t WindowSample[2];
extern int16_t ActiveWindow;
extern int32_t Samplerate;
extern int16_t InfoLineMode[2];

// Redraw requests. WindowDirty bits: 1 active window, 2 upper, 4 lower; 255 all.
extern int16_t InfoDirty, WindowDirty, PanelDirty, ListsDirty;
// Selections and focus.
extern int16_t ListFocus, MemorySelection, MemoryTop, DiskSelection, DiskTop, SelectedPanel;
extern int16_t DragWindow;
extern int16_t QuitFlag;
// Timer ticks since the last left press; a press while it is below 4 is a double click.
extern int16_t ClickCounter;
// 1 while the buttons show their shortcut keys (Shift+F1).
extern int16_t KeyInfo;

// The switches kept in the settings file (0 off, anything else on).
extern int16_t loopplay, emphasis, areamirror, debugmode, scopehold, digwait, saveheader, savepacked, fromcursor;
