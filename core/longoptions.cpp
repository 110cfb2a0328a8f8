#include "core/longoptions.h"

#include <cstdio>
#include <cstring>

#include "core/options.h"

namespace {

constexpr int kHelped = 0, kRefused = 2;

const char* const kLinuxHelp =
    "\nLong options:\n"
    "--help\t\t\tthis text (also -h)\n"
    "--version\t\tprint the title line\n"
    "--desktop\t\tas the desktop entry starts it: the settings in $XDG_CONFIG_HOME/korvante,\n"
    "\t\t\tthe swap file in $XDG_CACHE_HOME/korvante, the disk box in the music folder\n"
    "--headless\t\tno window and no sound device, on a virtual clock\n"
    "--script FILE\t\tinput script for --headless\n"
    "--card-tap FILE\t\tevery byte the sound card moves, raw (--headless)\n"
    "--audio-out FILE\twhat a speaker would play, as a WAV (--headless)\n"
    "--audio-in FILE\t\ta WAV as the card's input when recording (--headless)\n"
    "--memory MIB\t\tthe memory free for samples, the rest on the swap file (--headless)\n"
    "--scale F\t\twindow size factor, 0.25 to 16 (default: the largest that fits)\n"
    "--list-devices\t\tthe sound server's output and input devices, by name\n"
    "--output NAME\t\tplay on that output device (kept for later starts; \"\" the default)\n"
    "--input NAME\t\trecord from that input device (kept as --output is)\n"
    "\nKeys of the window:\n"
    "Alt+Enter\t\tfull screen on and off\n"
    "F11\t\t\tall 800 lines of the screen, or the video mode's lines\n"
    "F12\t\t\tlet go of the mouse (a click in the window takes it again)\n"
    "Alt+PgUp/PgDn\t\twindow a quarter larger/smaller; Alt+Home: fit the screen again\n"
    "Wheel\t\t\tscrolls the memory and disk boxes 3 rows a notch; zooms a waveform around the pointer\n"
    "Closing the window quits at once; with unsaved samples it asks first, as Esc does.\n"
    "\nEvery key of the program: man korvante\n";

}  // namespace

bool isdesktopoption(const char* arg) { return std::strcmp(arg, kDesktopOption) == 0; }

int longoptions(int argc, char** argv) {
    // Asked for before any host is chosen, so that no display is needed to read it.
    if (FindOption(argc, argv, "?") || FindOption(argc, argv, "H")) {
        std::printf(kBanner, kTitle, "");
        std::printf("%s", kHelp);
        return kHelped;
    }
    for (int i = 1; i < argc; ++i)
        if (ishelp(argv[i])) {
            std::printf("%s%s", kHelp, kLinuxHelp);
            return kHelped;
        }
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--", 2) == 0 && !isdesktopoption(argv[i])) {
            std::fprintf(stderr, "korvante: unknown option %s\n", argv[i]);
            return kRefused;
        }
    return -1;
}
