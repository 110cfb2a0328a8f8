#pragma once
// The headless host: no window and no audio device; a virtual clock that moves only when the
// program waits, so that a run is the same every time.
#include <cstdint>

#include "pc/host.h"

namespace host {

class HeadlessHost final : public pc::Host {
public:
    uint64_t now_us() override { return now_; }
    void idle() override;
    void poll() override {}

    // Moves the clock on; used by the idle step and by tests.
    void advance(uint64_t us) { now_ += us; }

private:
    uint64_t now_ = 0;
};

}  // namespace host
