#include "pc/machine.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

#include "pc/card.h"
#include "pc/display.h"
#include "pc/dma.h"
#include "pc/ems.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/mouse.h"
#include "pc/interrupts.h"

namespace pc {
namespace {

std::atomic<bool> closing{false};
bool shutting_down = false;
// Fixed buffers, so the signal handler reads them without allocating: the swap file and a
// save's temporary file.
constexpr int kAbortPaths = 2;
char abort_path[kAbortPaths][4096] = {};

void throw_if_closed() {
    if (closing.load() && !shutting_down) {
        shutting_down = true;
        throw Closed{};
    }
}

void on_signal(int) {
    if (closing.exchange(true)) {
        for (const char* path : abort_path)
            if (path[0]) ::unlink(path);
        ::_exit(3);
    }
}

}  // namespace

void poll() {
    host().poll();
    throw_if_closed();
    checkpoint();
}

void wait_step() {
    host().idle();
    checkpoint();
}

void request_close() { closing = true; }
bool close_requested() { return closing.load(); }
void begin_shutdown() { shutting_down = true; }

void install_signal_handlers() {
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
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

}  // namespace pc

namespace pc {
void boot() {
    closing = false;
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
