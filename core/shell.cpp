#include "core/shell.h"

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "core/dispatch.h"
#include "core/state.h"
#include "gfx/mouse.h"
#include "gfx/video.h"
#include "gui/dialogs.h"
#include "pc/machine.h"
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
        // Asked to close meanwhile, the program hangs up on the shell as a closed terminal
        // would, and ends once it has gone.
        int exited = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
        if (exited >= 0) {
            if (!pc::wait_readable(exited)) kill(child, SIGHUP);
            close(exited);
        }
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
    vidinit(VideoType);
    setpalette(PaletteNumber);
    mouseinit();
    scrollview(0);
    pointerhide();
    redrawall();
    mouselimit(60, 63, 0, 0, 79, 99);
    pointershow();
    return 1;
}
