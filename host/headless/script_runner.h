#pragma once
// Runs the input script from the host's poll and idle steps: each input waits until the
// program has taken it, at most 10 s of virtual time; the script's end closes the program.
#include <cstdint>
#include <vector>

#include "host/headless/script.h"

namespace host {

class ScriptRunner {
public:
    explicit ScriptRunner(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}
    // Carries out what is due at virtual time now_us; idle when the program has gone idle.
    void run(uint64_t now_us, bool idle);
    // 0, or 4 once a step failed (the message is printed then).
    int exit_code() const { return exit_code_; }

private:
    bool apply(const ScriptStep& s, uint64_t now_us);  // false: cannot start yet
    bool taken(const ScriptStep& s, uint64_t now_us) const;
    void stop(int code);

    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    bool started_ = false, applied_ = false, finished_ = false;
    uint64_t started_at_ = 0, deadline_ = 0;
    // Idle steps since the pointer change (or close request) reached the program: it has acted on the change
    // once it went idle twice (a whole pass, which reads the pointer, lies between).
    int idles_ = 0;
    int exit_code_ = 0;
};

}  // namespace host
