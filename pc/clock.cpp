#include "pc/clock.h"

#include "pc/host.h"

namespace pc {

uint64_t now_us() { return host().now_us(); }

long clock() { return static_cast<long>(static_cast<double>(now_us()) * kTicksPerSecond / 1e6); }

}  // namespace pc
