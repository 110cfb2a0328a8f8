#include "host/headless/headless_host.h"

namespace host {

// One idle step is one millisecond of virtual time.
void HeadlessHost::idle() {
    advance(1000);
    if (script_) script_->run(now_, true);
}

void HeadlessHost::poll() {
    if (script_) script_->run(now_, false);
}

}  // namespace host
