#pragma once
// The program's contact with the host: the poll of the pump, the idle step (the hlt of this
// machine), and the way out when the user closes the program from outside.
#include <string>

namespace pc {

// Thrown from poll() once the user has closed the window, sent SIGINT or SIGTERM, or the
// headless script asked to quit. The entry point catches it and runs the program's normal
// shutdown. The idle step never throws, so a driver's wait for its card always completes.
struct Closed {};

void poll();       // host events, then the interrupts that are due
void wait_step();  // nothing to do: idle the host, then the interrupts that are due

void request_close();  // safe from a signal handler
bool close_requested();
// The shutdown has begun: poll() no longer throws.
void begin_shutdown();

// SIGINT and SIGTERM close the program; a second one ends it at once, deleting the files
// registered here first.
void install_signal_handlers();
void delete_on_abort(const std::string& path);
void forget_delete_on_abort(const std::string& path);

}  // namespace pc

namespace pc {
// Power on: the BIOS's vectors and interrupt mask, empty conventional memory and EMS, an idle DMA
// controller and an empty card slot.
void boot();
}  // namespace pc
