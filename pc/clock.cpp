#include "pc/clock.h"

#include "pc/host.h"

namespace pc {

uint64_t now_us() { return host().now_us(); }

uint64_t next_tick_us() {
    constexpr double kTickUs = 1e6 / kTicksPerSecond;
    return uint64_t((double(clock()) + 1) * kTickUs) + 1;
}

long clock() { return static_cast<long>(static_cast<double>(now_us()) * kTicksPerSecond / 1e6); }

}  // namespace pc
