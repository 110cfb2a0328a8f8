#include "pc/machine.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "pc/audio.h"
#include "pc/card.h"
#include "pc/display.h"
#include "pc/dma.h"
#include "pc/ems.h"
#include "pc/host.h"
#include "pc/interrupts.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/mouse.h"

namespace pc {
namespace {

std::atomic<bool> closing{false};
// The signal that asked first, for the exit status; 0 when none did.
std::atomic<int> closing_signal_number{0};
bool shutting_down = false;
// Fixed buffers, so the signal handler reads them without allocating: the swap file and a
// save's temporary file.
constexpr int kAbortPaths = 2;
char abort_path[kAbortPaths][4096] = {};
// Written once the program is asked to close, and left full: a blocking wait polls it beside
// its own descriptor, so a request that lands just before the wait begins still wakes it.
int wake_pipe[2] = {-1, -1};
constexpr int kCloseSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
std::string (*lost_work)() = nullptr;

void throw_if_closed() {
    if (closing.load() && !shutting_down) {
        shutting_down = true;
        throw Closed{};
    }
}

// Async-signal-safe: from a handler on any thread.
void wake_waits() {
    int saved = errno;
    char byte = 1;
    if (wake_pipe[1] >= 0) (void)!::write(wake_pipe[1], &byte, 1);
    errno = saved;
}

// The exit status of a program a signal ended, as the shell reports one killed by it.
constexpr int kSignalStatusBase = 128;

void on_signal(int number) {
    int none = 0;
    closing_signal_number.compare_exchange_strong(none, number);
    if (closing.exchange(true)) {
        for (const char* path : abort_path)
            if (path[0]) ::unlink(path);
        ::_exit(kSignalStatusBase + number);
    }
    wake_waits();
}

void drain_wake_pipe() {
    char bytes[64];
    if (wake_pipe[0] >= 0)
        while (::read(wake_pipe[0], bytes, sizeof bytes) > 0) {
        }
}

}  // namespace

void poll() {
    host().poll();
    throw_if_closed();
    checkpoint();
}

void work_step() {
    host().work();
    throw_if_closed();
    checkpoint();
}

void wait_step() {
    audio().rest();
    host().idle();
    mouse_idle();
    checkpoint();
}

void request_close() {
    closing = true;
    wake_waits();
}
bool close_requested() { return closing.load(); }
int closed_exit_status() {
    int number = closing_signal_number.load();
    return number ? kSignalStatusBase + number : 0;
}
void begin_shutdown() { shutting_down = true; }

bool wait_readable(int fd) {
    pollfd fds[] = {{fd, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
    while (!closing.load()) {
        int n = ::poll(fds, wake_pipe[0] >= 0 ? 2 : 1, -1);
        if (n < 0 && errno != EINTR) return true;  // let the caller's own call report it
        if (n > 0 && fds[0].revents) return true;
    }
    return false;
}

void install_signal_handlers() {
    if (wake_pipe[0] < 0 && ::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    for (int s : kCloseSignals) sigaction(s, &sa, nullptr);
}

void delete_on_abort(const std::string& path) {
    for (char* slot : abort_path)
        if (!slot[0] && path.size() < sizeof abort_path[0]) {
            std::memcpy(slot, path.c_str(), path.size() + 1);
            return;
        }
}

void forget_delete_on_abort(const std::string& path) {
    for (char* slot : abort_path)
        if (path == slot) slot[0] = 0;
}

void set_lost_work(std::string (*describe)()) { lost_work = describe; }

// Not from a signal handler: the display library calls it on the main thread. Nothing else
// runs: the shutdown would talk to the connection that is gone.
void emergency_exit(const char* why) {
    for (const char* path : abort_path)
        if (path[0]) ::unlink(path);
    std::string lost = lost_work ? lost_work() : "";
    if (lost.empty())
        std::fprintf(stderr, "korvante: %s; no unsaved work was lost\n", why);
    else
        std::fprintf(stderr, "korvante: %s; unsaved work lost: %s\n", why, lost.c_str());
    std::fflush(stderr);
    ::_exit(kEmergencyExit);
}

}  // namespace pc

namespace pc {
void boot() {
    closing = false;
    closing_signal_number = 0;
    drain_wake_pipe();
    shutting_down = false;
    reset_interrupts();
    reset_memory();
    ems_reset();
    reset_display();
    reset_keyboard();
    reset_mouse();
    insert_card(CardKind::None);
    reset_dma();
}
}  // namespace pc
