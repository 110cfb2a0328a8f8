#pragma once
// The CPU's interrupt flag, the vector table and the 8259 interrupt controller (master only:
// lines 0..7 on vectors 8..15, mask at port 0x21, end-of-interrupt at port 0x20), and the
// 18.2 Hz timer tick on line 0. Interrupts raised by devices are delivered on the main thread
// at check points: every port access, sti, the idle step and the host poll.
#include <cstdint>
#include <mutex>

namespace pc {

using Isr = void (*)();

Isr getvect(int vector);
void setvect(int vector, Isr isr);

void cli();
void sti();
bool interrupts_enabled();

// A device asks for service on a line; safe from any thread.
void raise_irq(int line);
// Deliver the interrupts that are due, if the flag allows.
void checkpoint();

// A device that runs on the clock (the sound card) catches up at every check point, whatever
// the interrupt flag, before the interrupts that are due are delivered. Null: none.
void set_clocked_device(void (*catch_up)());

// Guards state that a host thread (the audio callback) shares with the main thread.
std::recursive_mutex& machine_lock();

// Back to the state after the BIOS booted: default vectors, mask, nothing pending.
void reset_interrupts();

// The BIOS tick count (0040:006C), counted by the default timer handler.
uint32_t bios_ticks();

}  // namespace pc
