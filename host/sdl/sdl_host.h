#pragma once
// The interactive host: the real clock and SDL's events.
#include <cstdint>

#include "pc/host.h"

namespace host {

class SdlHost final : public pc::Host {
public:
    SdlHost();
    ~SdlHost() override;
    uint64_t now_us() override;
    void idle() override;
    void poll() override;

private:
    uint64_t start_;
};

}  // namespace host
