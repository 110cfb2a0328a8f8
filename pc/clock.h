#pragma once
// The PC's one clock, and the C library's process clock that ticks with the timer interrupt.
#include <cstdint>

namespace pc {

constexpr double kTicksPerSecond = 18.2065;  // 1193182 / 65536

uint64_t now_us();
// The process clock: timer ticks since start (the C library's clock()).
long clock();
// When the next timer tick falls due, on the host's clock.
uint64_t next_tick_us();

}  // namespace pc
