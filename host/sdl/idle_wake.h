#pragma once
// When an idle program wakes next. A frame must be presented on time; the timer's tick and the
// top-up of a playing card's ring may come a little late, and when a frame is due soon after
// them they wait for it, so that one wake serves all three. Each wake costs the program and the
// display server a round of system calls: while the play cursor moves this halves them.
// Pure arithmetic, so that it can be tested.
#include <cstdint>

namespace host {

// The longest wait while the card plays: its ring holds a third of a second at the highest
// rate, and the pump tops it up by at most 4096 bytes.
constexpr uint64_t kSoundWaitUs = 50000;
// How late a tick or a top-up may come to share a frame's wake: about one frame.
constexpr uint64_t kShareWakeUs = 17000;

struct WakeDue {
    uint64_t now_us = 0;
    uint64_t tick_us = 0;   // the timer's next tick
    uint64_t frame_us = 0;  // 0: no frame waits
    bool sounding = false;  // the card moves bytes
};

// The time (in the host's microseconds) to wake at.
uint64_t wake_at(const WakeDue& due);

}  // namespace host
