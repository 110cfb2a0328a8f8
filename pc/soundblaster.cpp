#include "pc/soundblaster.h"

#include <mutex>

#include "pc/audio.h"
#include "pc/interrupts.h"

namespace pc {

SoundBlaster::SoundBlaster() { map_ports(kPort, 0x10, this); }

SoundBlaster::~SoundBlaster() {
    std::lock_guard<std::recursive_mutex> lock(machine_lock());
    stop_clock();
    unmap_ports(kPort, 0x10);
}

uint8_t SoundBlaster::in(uint16_t port) {
    std::lock_guard<std::recursive_mutex> lock(machine_lock());
    switch (port - kPort) {
    case 0x0A: data_waiting_ = false; return data_;
    case 0x0C: return 0x7F;  // never busy
    case 0x0E: return data_waiting_ ? 0xFF : 0x7F;
    }
    return 0xFF;
}

void SoundBlaster::out(uint16_t port, uint8_t value) {
    std::lock_guard<std::recursive_mutex> lock(machine_lock());
    switch (port - kPort) {
    case 0x06:
        if (reset_line_ && !(value & 1)) reset();
        reset_line_ = value & 1;
        break;
    case 0x0C: command(value); break;
    }
}

void SoundBlaster::reset() {
    state_ = State::Idle;
    stop_clock();
    speaker_on_ = false;
    pending_ = 0;
    args_have_ = 0;
    data_ = 0xAA;
    data_waiting_ = true;
}

void SoundBlaster::command(uint8_t byte) {
    if (pending_) {
        args_[args_have_++] = byte;
        if (pending_ == 0x40) {
            time_constant_ = byte;
            pending_ = 0;
        } else if (args_have_ == 2) {
            start_block(pending_ == 0x24 ? 1 : 0, (uint32_t(args_[1]) << 8 | args_[0]) + 1);
            pending_ = 0;
        }
        return;
    }
    args_have_ = 0;
    switch (byte) {
    case 0x40:
    case 0x14:
    case 0x24: pending_ = byte; break;
    case 0xD0:
        state_ = State::Idle;
        stop_clock();
        break;
    case 0xD1: speaker_on_ = true; break;
    case 0xD3: speaker_on_ = false; break;
    }
}

void SoundBlaster::start_block(int direction, uint32_t length) {
    bool rearm = state_ == State::Grace && direction == direction_;
    direction_ = direction;
    // Byte times already run past the last block's end belong to this one.
    block_left_ = rearm && overrun_ < length ? length - overrun_ : rearm ? 1 : length;
    start_block_clock(1000000, 256u - time_constant_, direction);
    state_ = State::Block;
}

uint8_t SoundBlaster::tick() {
    uint8_t out = 0x80;
    bool terminal;
    if (direction_ == 0) {
        uint8_t b;
        if (play_byte(&b, &terminal) && speaker_on_) out = b;
    } else {
        uint8_t b = audio().input();
        record_byte(b, &terminal);
        if (speaker_on_) out = b;
    }
    if (state_ == State::Block) {
        if (--block_left_ == 0) {
            state_ = State::Grace;
            overrun_ = 0;
            raise_irq(kIrq);
        }
    } else if (++overrun_ >= kRearmGrace) {
        state_ = State::Idle;
        stop_clock();
    }
    return out;
}

}  // namespace pc
