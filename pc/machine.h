#pragma once
// The program's contact with the host: the poll of the pump, the idle step (the hlt of this
// machine), and the way out when the user closes the program from outside.
#include <string>

namespace pc {

// Thrown from poll() once the user has closed the window, sent a signal to end it, or the
// headless script asked to quit. The entry point catches it and runs the program's normal
// shutdown. The idle step never throws, so a driver's wait for its card always completes.
struct Closed {};

void poll();       // host events, then the interrupts that are due
void work_step();  // a slice of a long job done: as poll, with the host's work step
void wait_step();  // nothing to do: idle the host, then the interrupts that are due

void request_close();  // safe from a signal handler and from any thread
bool close_requested();
// 128 + the signal's number when a signal asked the program to close, else 0.
int closed_exit_status();
// A blocking wait for input on fd: true once fd is readable, false (at once, or as soon as it
// comes) when the program is asked to close.
bool wait_readable(int fd);
// The shutdown has begun: poll() no longer throws.
void begin_shutdown();

// SIGINT, SIGTERM, SIGHUP and SIGQUIT close the program; a second one ends it at once,
// deleting the file registered here first.
void install_signal_handlers();
void delete_on_abort(const std::string& path);
void forget_delete_on_abort(const std::string& path);

// The way out when the host cannot go on and no shutdown can run (the display's connection is
// gone, and its library ends the process once its handler returns): the files registered
// above are deleted, the work lost is named on standard error (why says what happened), and
// the process ends with kEmergencyExit.
constexpr int kEmergencyExit = 1;
[[noreturn]] void emergency_exit(const char* why);
// What work an emergency exit loses, in a few words ("" for none); the program installs it.
void set_lost_work(std::string (*describe)());

}  // namespace pc

namespace pc {
// Power on: the BIOS's vectors and interrupt mask, empty conventional memory and EMS, an idle DMA
// controller and an empty card slot.
void boot();
}  // namespace pc
