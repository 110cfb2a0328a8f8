#include "pc/dma.h"

#include <mutex>

#include "pc/interrupts.h"
#include "pc/memory.h"
#include "pc/ports.h"

namespace pc {
namespace {

constexpr uint8_t kChannel = 1;
constexpr uint8_t kAutoInit = 0x10, kDecrement = 0x20;
constexpr uint8_t kTransferMask = 0x0C, kWriteTransfer = 0x04, kReadTransfer = 0x08;

class Channel1 final : public PortDevice {
public:
    uint8_t in(uint16_t port) override {
        std::lock_guard<std::recursive_mutex> lock(machine_lock());
        if (port == 0x02) return byte_of(current_address_);
        if (port == 0x03) {
            // The low byte latches the whole count, so that the high byte read next belongs
            // to it even while the card moves on between the two reads.
            if (!flip_flop_) latched_count_ = current_count_;
            return byte_of(latched_count_);
        }
        if (port == 0x83) return page_;
        return 0xFF;
    }

    void out(uint16_t port, uint8_t value) override {
        std::lock_guard<std::recursive_mutex> lock(machine_lock());
        switch (port) {
        case 0x02: set_byte(base_address_, value), current_address_ = base_address_; break;
        case 0x03: set_byte(base_count_, value), current_count_ = base_count_; break;
        case 0x0A:
            if ((value & 3) == kChannel) masked_ = value & 4;
            break;
        case 0x0B:
            if ((value & 3) == kChannel) mode_ = value;
            break;
        case 0x0C: flip_flop_ = false; break;
        case 0x83: page_ = value & 0x0F; break;
        }
    }

    bool transfer(uint8_t kind, uint8_t* byte, bool* terminal) {
        *terminal = false;
        if (masked_ || (mode_ & kTransferMask) != kind) return false;
        uint8_t* cell = physical(uint32_t(page_) << 16 | current_address_);
        if (kind == kReadTransfer)
            *byte = *cell;
        else
            *cell = *byte;
        current_address_ = uint16_t(mode_ & kDecrement ? current_address_ - 1 : current_address_ + 1);
        if (current_count_-- == 0) {
            *terminal = true;
            if (mode_ & kAutoInit) {
                current_address_ = base_address_;
                current_count_ = base_count_;
            } else {
                masked_ = true;
            }
        }
        return true;
    }

    void reset() { *this = Channel1(); }

private:
    uint8_t byte_of(uint16_t word) {
        uint8_t b = flip_flop_ ? uint8_t(word >> 8) : uint8_t(word);
        flip_flop_ = !flip_flop_;
        return b;
    }
    void set_byte(uint16_t& word, uint8_t value) {
        word = flip_flop_ ? uint16_t((word & 0x00FF) | value << 8) : uint16_t((word & 0xFF00) | value);
        flip_flop_ = !flip_flop_;
    }

    bool masked_ = true;
    bool flip_flop_ = false;
    uint8_t mode_ = 0;
    uint8_t page_ = 0;
    uint16_t base_address_ = 0, current_address_ = 0;
    uint16_t base_count_ = 0, current_count_ = 0, latched_count_ = 0;
} channel;

}  // namespace

bool dma_read_byte(uint8_t* byte, bool* terminal) { return channel.transfer(kReadTransfer, byte, terminal); }

bool dma_write_byte(uint8_t byte, bool* terminal) { return channel.transfer(kWriteTransfer, &byte, terminal); }

void reset_dma() {
    channel.reset();
    for (uint16_t port :
         {uint16_t{0x02}, uint16_t{0x03}, uint16_t{0x0A}, uint16_t{0x0B}, uint16_t{0x0C}, uint16_t{0x83}})
        map_ports(port, 1, &channel);
}

}  // namespace pc
