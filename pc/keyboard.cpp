#include "pc/keyboard.h"

#include <deque>

#include "pc/interrupts.h"
#include "pc/machine.h"
#include "pc/ports.h"

namespace pc {
namespace {

constexpr int kBufferSize = 16;  // as the BIOS's: one entry always stays free

struct Byte {
    uint8_t scan;
    uint16_t bios_key;
};
std::deque<Byte> incoming;  // the front is the byte on port 0x60 while it is unacknowledged
uint8_t last_byte = 0;

uint16_t buffer[kBufferSize];
int head = 0, tail = 0;

bool buffer_put(uint16_t key) {
    int next = (tail + 1) % kBufferSize;
    if (next == head) return false;  // full: the BIOS beeps and drops the key
    buffer[tail] = key;
    tail = next;
    return true;
}

constexpr uint16_t kDataPort = 0x60, kControlPort = 0x61;
constexpr uint8_t kAcknowledgeBit = 0x80;  // port 0x61: set, the keyboard's byte is taken
uint8_t control = 0;

// The controller offers the next byte once the BIOS has taken the current one.
void acknowledge() {
    if (incoming.empty()) return;
    last_byte = incoming.front().scan;
    incoming.pop_front();
    if (!incoming.empty()) raise_irq(1);
}

// A keyboard routine that keeps a byte from the BIOS takes it itself, as on the PC: bit 7 of
// port 0x61 set and cleared again.
class Controller final : public PortDevice {
public:
    uint8_t in(uint16_t port) override {
        if (port == kControlPort) return control;
        return incoming.empty() ? last_byte : incoming.front().scan;
    }
    void out(uint16_t port, uint8_t value) override {
        if (port != kControlPort) return;
        if ((value & kAcknowledgeBit) && !(control & kAcknowledgeBit)) acknowledge();
        control = value;
    }
} controller;

void bios_keyboard_isr() {
    inp(kDataPort);
    if (!incoming.empty() && incoming.front().bios_key) buffer_put(incoming.front().bios_key);
    acknowledge();
    outp(0x20, 0x20);
}

}  // namespace

void keyboard_input(uint8_t scan, uint16_t bios_key) {
    incoming.push_back({scan, bios_key});
    if (incoming.size() == 1) raise_irq(1);
}

bool keyboard_idle() { return incoming.empty(); }

uint16_t bios_readkey() {
    sti();  // the BIOS waits with interrupts enabled
    while (head == tail) wait_step();
    uint16_t key = buffer[head];
    head = (head + 1) % kBufferSize;
    return key;
}

bool bios_keyready(uint16_t* key) {
    if (head == tail) return false;
    if (key) *key = buffer[head];
    return true;
}

bool bios_stuffkey(uint16_t key) { return buffer_put(key); }

void reset_keyboard() {
    incoming.clear();
    last_byte = 0;
    control = 0;
    head = tail = 0;
    setvect(9, bios_keyboard_isr);
    map_ports(kDataPort, 2, &controller);
}

}  // namespace pc
