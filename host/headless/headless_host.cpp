#include "host/headless/headless_host.h"

namespace host {

namespace {
// The virtual time a slice of a long job takes (a run of a chunk's bytes, about), so that a
// script's wait can end in the middle of a job.
constexpr uint64_t kWorkSliceUs = 100;
}  // namespace

// One idle step is one millisecond of virtual time.
void HeadlessHost::idle() {
    advance(1000);
    if (script_) script_->run(now_, true);
}

void HeadlessHost::poll() {
    if (script_) script_->run(now_, false);
}

void HeadlessHost::work() {
    advance(kWorkSliceUs);
    poll();
}

}  // namespace host
