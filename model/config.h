#pragma once
// The start-up settings and the switches kept in the settings file.
#include <cstdint>
#include <string>

struct Config {
    int16_t DebugInfo = 0;
    std::string Homedir;  // the directory current at start, ending in "/"
    // Where the swap file and the settings file live, each ending in "/"; empty means Homedir.
    std::string SwapFolder, SettingsFolder;
    int16_t VideoType = 0;  // 1 EGA, 2 VGA, 0 none
    int16_t PaletteNumber = 0;
    int16_t MouseValue = 0;  // 0: the keyboard mouse
    int32_t minrecrate = 0, maxrecrate = 0, minplayrate = 0, maxplayrate = 0;
};
extern Config config;

// The switches (0 off, anything else on), and the mixing volumes of the Vars panel.
struct Switches {
    int16_t loopplay = 1, emphasis = 1, areamirror = 0, debugmode = 0, scopehold = 0, digwait = 1, saveheader = 1,
            savepacked = 0, fromcursor = 0;
    int16_t mixvolpaste = 100, mixvolsample = 100;
};
extern Switches switches;
// core/ owns the switches (the switch commands and the settings file); the Vars panel sets the
// mixing volumes through this.
void setmixvolumes(int16_t paste, int16_t sample);
