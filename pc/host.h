#pragma once
// The real machine under the virtual PC. A host gives the PC its clock and its idle step;
// the devices that need more of it (display, input, audio) declare their own host interfaces.
#include <cstdint>

namespace pc {

class Host {
public:
    virtual ~Host() = default;
    // Microseconds since the host started: the real monotonic clock, or a virtual one.
    virtual uint64_t now_us() = 0;
    // Nothing to do: wait about a millisecond (or move the virtual clock) and take host events.
    virtual void idle() = 0;
    // Take host events without waiting (called from the program's pump).
    virtual void poll() = 0;
    // A slice of a long job is done: take host events without waiting, as poll does. A virtual
    // clock moves on by the slice's time here, since the program works through it.
    virtual void work() { poll(); }
};

// The host in use; a plain clock-only host until one is installed.
Host& host();
void set_host(Host* h);

}  // namespace pc
