#include "core/shell.h"

#include "gfx/mouse.h"
#include "gfx/video.h"
#include "model/config.h"
#include "model/dialogs.h"
#include "pc/dos.h"
#include "sound/mixer.h"
#include "views/screen.h"

namespace {

// The screen, palette and pointer as they were before the shell.
void restorescreen() {
    vidinit(config.VideoType);
    setpalette(config.PaletteNumber);
    mouseinit();
    scrollview(0);
    pointerhide();
    redrawall();
    mouselimit(60, 63, 0, 0, 79, 99);
    pointershow();
}

}  // namespace

int dosshell() {
    if (stopsound() == Stopped::Abandon) return 0;
    if (!pc::dos_is_terminal()) {
        msgbox("No terminal to run the shell in:\nstart the program from a terminal.");
        return 1;
    }
    vidreset();
    pc::dos_shell();
    restorescreen();
    return 1;
}
