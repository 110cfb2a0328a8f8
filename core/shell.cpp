#include "core/shell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "core/dispatch.h"
#include "gfx/mouse.h"
#include "gfx/video.h"
#include "model/config.h"
#include "model/dialogs.h"
#include "sound/mixer.h"
#include "views/screen.h"

namespace {

// Runs $SHELL (else /bin/sh) and waits for it. The program itself ignores the terminal's
// interrupt meanwhile, so a Ctrl+C in the shell does not end it.
void runshell() {
    const char* shell = std::getenv("SHELL");
    if (!shell || !*shell) shell = "/bin/sh";
    struct sigaction ignore {}, oldint {}, oldquit {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &oldint);
    sigaction(SIGQUIT, &ignore, &oldquit);
    pid_t child = fork();
    if (child == 0) {
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        execl(shell, shell, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child > 0) {
        int status;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    sigaction(SIGINT, &oldint, nullptr);
    sigaction(SIGQUIT, &oldquit, nullptr);
}

}  // namespace

int dosshell() {
    if (stopsound()) return 0;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        msgbox("No terminal to run the shell in:\nstart the program from a terminal.");
        return 1;
    }
    vidreset();
    runshell();
    vidinit(config.VideoType);
    setpalette(config.PaletteNumber);
    mouseinit();
    scrollview(0);
    pointerhide();
    redrawall();
    mouselimit(60, 63, 0, 0, 79, 99);
    pointershow();
    return 1;
}
