#include "pc/close_request.h"

#include <atomic>

namespace pc {
namespace {
std::atomic<bool> requested{false};
}  // namespace

void request_window_close() { requested = true; }
bool take_window_close() { return requested.exchange(false); }
bool window_close_pending() { return requested.load(); }

}  // namespace pc
