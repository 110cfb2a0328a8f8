#pragma once
// The headless host: no window and no audio device; a virtual clock that moves only when the
// program waits or reports a slice of a long job done, so that a run is the same every time.
#include <cstdint>
#include <memory>
#include <vector>

#include "host/headless/script_runner.h"
#include "pc/host.h"

namespace host {

class HeadlessHost final : public pc::Host {
public:
    uint64_t now_us() override { return now_; }
    void idle() override;
    void poll() override;
    void work() override;

    // Moves the clock on; used by the idle step and by tests.
    void advance(uint64_t us) { now_ += us; }

    // The input script, run from the poll and idle steps; without one the host gives no
    // input and never closes the program.
    void set_script(std::vector<ScriptStep> steps) { script_ = std::make_unique<ScriptRunner>(std::move(steps)); }
    int exit_code() const { return script_ ? script_->exit_code() : 0; }  // 4 once the script failed

private:
    uint64_t now_ = 0;
    std::unique_ptr<ScriptRunner> script_;
};

}  // namespace host
