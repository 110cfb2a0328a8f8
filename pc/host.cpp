#include "pc/host.h"

#include <chrono>
#include <thread>

namespace pc {
namespace {

// Used by unit tests that install no host: real time, a short sleep when idle.
class PlainHost final : public Host {
public:
    uint64_t now_us() override {
        using namespace std::chrono;
        return uint64_t(duration_cast<microseconds>(steady_clock::now() - start_).count());
    }
    void idle() override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
    void poll() override {}

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

PlainHost plain_host;
Host* current = &plain_host;

}  // namespace

Host& host() { return *current; }
void set_host(Host* h) { current = h ? h : &plain_host; }

}  // namespace pc
