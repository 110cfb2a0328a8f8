#include "core/state.h"

int16_t DebugInfo = 0;
std::string Homedir;
std::string SwapFolder, SettingsFolder;
int16_t VideoType = 0;
int16_t PaletteNumber = 0;
int16_t MouseValue = 0;
int16_t KeyMouseStep = 19;
int32_t minrecrate = 0, maxrecrate = 0, minplayrate = 0, maxplayrate = 0;

int16_t WindowSample[2] = {64, 64};
int16_t ActiveWindow = 1;
int32_t Samplerate = 13000;
int16_t InfoLineMode[2] = {0, 0};

int16_t InfoDirty = 0, WindowDirty = 0, PanelDirty = 0, ListsDirty = 0;
int16_t ListFocus = -1, MemorySelection = 0, MemoryTop = 0, DiskSelection = 0, DiskTop = 0, SelectedPanel = 1;
int16_t DragWindow = 0;
int16_t QuitFlag = 0;
int16_t ClickCounter = 0;
int16_t KeyInfo = 0;

int16_t loopplay = 1, emphasis = 1, areamirror = 0, debugmode = 0, scopehold = 0, digwait = 1, saveheader = 1,
        savepacked = 0, fromcursor = 0;
