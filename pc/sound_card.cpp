#include "pc/sound_card.h"

#include <mutex>

#include "pc/audio.h"
#include "pc/clock.h"
#include "pc/dma.h"
#include "pc/interrupts.h"

namespace pc {
namespace {
// A host that stalls the PC for longer than this gets the card's time back only this far.
constexpr uint64_t kMaxCatchUp = 65536;
}  // namespace

// A told rate stays with the divider setting it came with: the card that ran out between two
// blocks, started again on the same setting, runs at it too, not at the divider's rounding.
void SoundCard::start_clock(uint32_t clock_hz, uint32_t divisor, int direction) {
    if (told_rate_) told_ = {told_rate_, clock_hz, divisor};
    told_rate_ = 0;
    const bool told = told_.rate && told_.clock_hz == clock_hz && told_.divisor == divisor;
    running_ = true;
    clock_direction_ = direction;
    clock_hz_ = told ? told_.rate : clock_hz;
    divisor_ = told ? 1 : divisor ? divisor : 1;
    start_us_ = pull_seen_us_ = now_us();
    done_ = stalled_done_ = 0;
    audio().started(rate(), direction);
}

uint32_t SoundCard::rate_for(uint32_t clock_hz, uint32_t divisor) const {
    if (told_rate_) return told_rate_;
    if (told_.rate && told_.clock_hz == clock_hz && told_.divisor == divisor) return told_.rate;
    return clock_hz / (divisor ? divisor : 1);
}

void SoundCard::start_block_clock(uint32_t clock_hz, uint32_t divisor, int direction) {
    if (running_ && direction == clock_direction_ && rate_for(clock_hz, divisor) == rate()) {
        if (told_rate_) told_ = {told_rate_, clock_hz, divisor};
        told_rate_ = 0;
        return;
    }
    stop_clock();
    start_clock(clock_hz, divisor, direction);
}

void SoundCard::stop_clock() {
    if (!running_) return;
    running_ = false;
    audio().stopped();
}

void SoundCard::catch_up() {
    std::lock_guard<std::recursive_mutex> lock(machine_lock());
    if (!running_) return;
    if (audio().pulls()) {
        // The pulls are noticed here rather than timed on the device's thread, which must not
        // read the PC's clock.
        uint64_t now = now_us();
        if (pulls_ != pulls_seen_) {
            pulls_seen_ = pulls_;
            pull_seen_us_ = now;
            stalled_done_ = 0;
        }
        if (now < pull_seen_us_ + kStallUs) return;
        uint64_t due = (now - pull_seen_us_ - kStallUs) * clock_hz_ / (divisor_ * 1000000);
        if (due > stalled_done_ + kMaxCatchUp) stalled_done_ = due - kMaxCatchUp;
        while (running_ && stalled_done_ < due) {
            ++stalled_done_;
            tick();
        }
        return;
    }
    uint64_t due = (now_us() - start_us_) * clock_hz_ / (divisor_ * 1000000);
    if (due > done_ + kMaxCatchUp) done_ = due - kMaxCatchUp;
    while (running_ && done_ < due) {
        ++done_;
        audio().speaker(tick());
    }
}

bool SoundCard::pull(uint8_t* speaker, size_t n) {
    std::lock_guard<std::recursive_mutex> lock(machine_lock());
    bool any = running_;
    ++pulls_;
    for (size_t i = 0; i < n; ++i) speaker[i] = running_ ? tick() : 0x80;
    return any;
}

bool SoundCard::play_byte(uint8_t* byte, bool* terminal) {
    if (!dma_read_byte(byte, terminal)) return false;
    audio().moved(*byte);
    return true;
}

bool SoundCard::record_byte(uint8_t byte, bool* terminal) {
    if (!dma_write_byte(byte, terminal)) return false;
    audio().moved(byte);
    return true;
}

}  // namespace pc
