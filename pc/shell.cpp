// The command interpreter run from the program (int 21h function 4Bh).
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "pc/dos.h"
#include "pc/machine.h"

namespace pc {

bool dos_is_terminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

int dos_shell() {
    if (!dos_is_terminal()) return -1;
    const char* shell = std::getenv("SHELL");
    if (!shell || !*shell) shell = "/bin/sh";
    // The program ignores the terminal's interrupt meanwhile, so a Ctrl+C in the shell does not
    // end it.
    struct sigaction ignore {
    }, oldint{}, oldquit{};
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
            if (!wait_readable(exited)) kill(child, SIGHUP);
            close(exited);
        }
        int status;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    sigaction(SIGINT, &oldint, nullptr);
    sigaction(SIGQUIT, &oldquit, nullptr);
    return 0;
}

}  // namespace pc
