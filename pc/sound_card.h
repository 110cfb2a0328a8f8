#pragma once
// What the two emulated cards share: a byte clock at clock_hz / divisor byte times a second,
// run from the host's audio pull or caught up with the PC's clock, and the byte moves through
// DMA channel 1 with the audio sink told of each. A host device that stops pulling (a sound
// server starts its stream late, or stalls) hands the card back to the PC's clock, so that the
// card's interrupts never wait on the device.
#include <cstddef>
#include <cstdint>

#include "pc/ports.h"

namespace pc {

class SoundCard : public PortDevice {
public:
    // The card's jumpers.
    static constexpr uint16_t kPort = 0x220;
    static constexpr int kIrq = 7;

    // A device that has not pulled for this long has stalled.
    static constexpr uint64_t kStallUs = 100000;

    // Brings the card up to the clock's now (unless the host's device pulls it).
    void catch_up();
    // n byte times for the host's audio thread; false while the card is idle.
    bool pull(uint8_t* speaker, size_t n);
    uint32_t rate() const { return running_ ? uint32_t(clock_hz_ / divisor_) : 0; }
    // The rate the next transfer runs at in place of the divider's (pc::tell_card_rate).
    void tell_rate(uint32_t bytes_per_second) { told_rate_ = bytes_per_second; }

protected:
    void start_clock(uint32_t clock_hz, uint32_t divisor, int direction);
    // A block's start while the clock may still run: a clock already at this setting's rate
    // and direction goes on (a block re-armed in its grace plays seamlessly); one at another
    // starts afresh, as a new time constant or rate takes effect at the block's start.
    void start_block_clock(uint32_t clock_hz, uint32_t divisor, int direction);
    void stop_clock();
    bool running() const { return running_; }
    // One byte time; returns what the speaker plays.
    virtual uint8_t tick() = 0;
    // Byte moves through channel 1, told to the sink; terminal as the controller reports it.
    bool play_byte(uint8_t* byte, bool* terminal);
    bool record_byte(uint8_t byte, bool* terminal);

private:
    // The rate a start on this setting runs at: the told one where it goes with the setting.
    uint32_t rate_for(uint32_t clock_hz, uint32_t divisor) const;

    bool running_ = false;
    int clock_direction_ = 0;
    uint64_t clock_hz_ = 1, divisor_ = 1;
    uint32_t told_rate_ = 0;  // told for the next start
    // The last rate told and the divider setting it came with.
    struct Told {
        uint32_t rate = 0;
        uint64_t clock_hz = 0, divisor = 0;
    } told_;
    uint64_t start_us_ = 0;
    uint64_t done_ = 0;  // byte times run since start_us_
    // The device's pulls as the main thread last saw them, and when; the byte times the clock
    // has run since (while the device stalls).
    uint64_t pulls_ = 0, pulls_seen_ = 0;
    uint64_t pull_seen_us_ = 0;
    uint64_t stalled_done_ = 0;
};

}  // namespace pc
