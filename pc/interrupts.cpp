#include "pc/interrupts.h"

#include <array>
#include <atomic>

#include "pc/clock.h"
#include "pc/ports.h"

namespace pc {
namespace {

constexpr uint8_t kBootMask = 0xB8;  // as DOS leaves it: lines 3, 4, 5 and 7 masked
constexpr double kTickUs = 1e6 / kTicksPerSecond;

std::array<Isr, 256> vectors{};
bool flag_on = true;
uint8_t imr = kBootMask;      // interrupt mask register
uint8_t isr = 0;              // in-service register
std::atomic<uint8_t> irr{0};  // request register, set from any thread
uint64_t tick_count = 0;      // timer ticks raised so far
uint32_t bios_tick_count = 0;
bool delivering = false;
void (*clocked_device)() = nullptr;

void eoi() {
    for (int line = 0; line < 8; ++line)
        if (isr & (1 << line)) {
            isr &= uint8_t(~(1 << line));
            return;
        }
}

void bios_timer() {
    ++bios_tick_count;
    eoi();
}

void bios_default() { eoi(); }

class Controller final : public PortDevice {
public:
    uint8_t in(uint16_t port) override { return port == 0x21 ? imr : isr; }
    void out(uint16_t port, uint8_t value) override {
        if (port == 0x21)
            imr = value;
        else if (value == 0x20)
            eoi();
    }
} controller;

// The timer raises line 0 at each tick boundary of the clock; ticks missed while
// the line was still pending merge into one, as on the real controller.
void timer_due() {
    uint64_t due = static_cast<uint64_t>(static_cast<double>(now_us()) / kTickUs);
    if (due > tick_count) {
        tick_count = due;
        irr |= 1;
    }
}

int next_line() {
    uint8_t ready = irr.load() & uint8_t(~imr);
    for (int line = 0; line < 8; ++line) {
        if (isr & (1 << line)) return -1;  // a line of equal or higher priority is in service
        if (ready & (1 << line)) return line;
    }
    return -1;
}

}  // namespace

Isr getvect(int vector) { return vectors[vector & 0xFF]; }
void setvect(int vector, Isr handler) { vectors[vector & 0xFF] = handler; }

void cli() { flag_on = false; }
void sti() {
    flag_on = true;
    checkpoint();
}
bool interrupts_enabled() { return flag_on; }

void raise_irq(int line) { irr |= uint8_t(1 << (line & 7)); }

void set_clocked_device(void (*catch_up)()) { clocked_device = catch_up; }

void checkpoint() {
    if (clocked_device) clocked_device();
    if (!flag_on || delivering) return;
    timer_due();
    delivering = true;
    for (int line; flag_on && (line = next_line()) >= 0;) {
        irr &= uint8_t(~(1 << line));
        isr |= uint8_t(1 << line);
        // The CPU clears the flag on entry and iret restores it.
        flag_on = false;
        if (Isr h = vectors[size_t(8 + line)])
            h();
        else
            eoi();
        flag_on = true;
    }
    delivering = false;
}

std::recursive_mutex& machine_lock() {
    static std::recursive_mutex lock;
    return lock;
}

void reset_interrupts() {
    vectors.fill(nullptr);
    vectors[8] = bios_timer;
    for (size_t v = 9; v < 16; ++v) vectors[v] = bios_default;
    flag_on = true;
    imr = kBootMask;
    isr = 0;
    irr = 0;
    tick_count = static_cast<uint64_t>(static_cast<double>(now_us()) / kTickUs);
    map_ports(0x20, 2, &controller);
}

uint32_t bios_ticks() { return bios_tick_count; }

}  // namespace pc
