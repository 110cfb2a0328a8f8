#include "host/sdl/idle_wake.h"

#include <algorithm>

namespace host {

uint64_t wake_at(const WakeDue& due) {
    uint64_t soft = due.tick_us;
    if (due.sounding) soft = std::min(soft, due.now_us + kSoundWaitUs);
    if (!due.frame_us) return soft;
    return due.frame_us <= soft + kShareWakeUs ? due.frame_us : soft;
}

}  // namespace host
