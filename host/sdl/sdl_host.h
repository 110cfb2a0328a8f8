#pragma once
// The interactive host: the real clock, SDL's events and the window.
#include <cstdint>
#include <memory>

#include "pc/host.h"

namespace host {

class SdlScreen;

class SdlHost final : public pc::Host {
public:
    // scale: the window's factor, 0 for the largest that fits the screen.
    explicit SdlHost(double scale = 0);
    ~SdlHost() override;
    uint64_t now_us() override;
    void idle() override;
    void poll() override;
    void work() override;
    // Whether there is a display to open the window on.
    bool has_display();

private:
    // Handles the waiting events and presents a due frame; false when there was no event.
    bool takeevents();

    uint64_t start_;
    uint64_t last_work_poll_us_ = 0;
    std::unique_ptr<SdlScreen> screen_;
};

}  // namespace host
