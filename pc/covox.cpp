#include "pc/covox.h"

#include <mutex>

#include "pc/audio.h"
#include "pc/interrupts.h"

namespace pc {

Covox::Covox() { map_ports(kPort + 0x0A, 5, this); }

Covox::~Covox() {
    std::lock_guard<std::recursive_mutex> lock(machine_lock());
    stop_clock();
    unmap_ports(kPort + 0x0A, 5);
}

uint8_t Covox::in(uint16_t) { return 0xFF; }

void Covox::out(uint16_t port, uint8_t value) {
    std::lock_guard<std::recursive_mutex> lock(machine_lock());
    switch (port - kPort) {
    case 0x0A:
        if (!want_high_) {
            divisor_ = uint16_t((divisor_ & 0xFF00) | value);
            want_high_ = true;
            break;
        }
        divisor_ = uint16_t((divisor_ & 0x00FF) | value << 8);
        want_high_ = false;
        stop_clock();
        // A divisor of 0 counts 65,536.
        start_clock(kTimerHz, divisor_ ? divisor_ : 65536, direction_);
        break;
    case 0x0B:
        // Only counter 2 in low-then-high access is wired.
        if ((value & 0xF0) == 0xB0) want_high_ = false;
        break;
    case 0x0D:
        stop_clock();
        direction_ = value & 1;
        break;
    }
}

uint8_t Covox::tick() {
    bool terminal = false;
    uint8_t out = 0x80;
    if (direction_ == 0) {
        uint8_t b;
        if (play_byte(&b, &terminal)) out = b;
    } else {
        record_byte(audio().input(), &terminal);
    }
    if (terminal) raise_irq(kIrq);
    return out;
}

}  // namespace pc
