// Memory faulted in ahead of use, a block at a time, on a few threads.
//
// Large pages unless they come cold. A fresh large page must be a whole free block of 2 MiB,
// and on a virtual machine whose balloon reports free blocks of that size to its host, those
// are mostly blocks the host has taken back: their first touch costs the host's faults too, 2-8
// ms a MiB measured, and more threads do not make them faster. Large pages freed a moment
// before still come fast (0.13 ms a MiB on one thread, 0.07 on four), and small pages, taken
// from the smaller free blocks the balloon never reports, cost the same warm or cold (0.8 ms a
// MiB on one thread, 0.3 on four). The kernel says nothing of which it will hand out, so each
// block faults its first large page alone and times it; when that came cold, the block and
// everything faulted in for a moment after go in small pages, until the store gives pages
// back: those come fast again. A walk over small pages measured no slower. (Small pages for a
// whole second after a cold one made the following runs of a command take small pages where
// warm large ones were to be had: 150 MiB Reverse 100 ms against 22.)
//
// A fault of a page is the kernel's own work, and the kernel serves faults in separate parts of
// the memory side by side: a block is shared among a few threads, each faulting in its own part
// (1 GiB of small pages measured 0.6 s on one thread, 0.18 s on four). A block begun beside the
// caller is faulted in on those threads while the caller goes on: clearing an effect's fresh
// pages on the caller's thread cost as long as the effect's walk itself.
#include <sys/mman.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>
#include <vector>

#include "store/vm_private.h"

// Linux 5.14 and later; older kernels refuse it, and their pages come at the first touch.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kFaultThreads = 4;
// Less than this to each thread costs more to start it than it saves.
constexpr size_t kLeastShare = size_t(2) << 20;
constexpr size_t kLargePage = size_t(2) << 20;
// A large page that takes longer came cold: a millisecond a MiB, where one freed a moment
// before takes a tenth of that. Counted on the thread's own clock, which takes in the host's
// faults but not the waits for a core on a busy machine.
constexpr auto kColdLargePage = std::chrono::microseconds(2000);
// How long small pages are taken without trying a large one after one came cold.
constexpr auto kColdLasts = std::chrono::milliseconds(250);

// When a large page last came cold, in the clock's ticks (0: never); every thread sets it.
std::atomic<Clock::rep> coldseen{0};

bool coldlately() {
    const Clock::rep seen = coldseen.load(std::memory_order_relaxed);
    return seen != 0 && Clock::now() - Clock::time_point(Clock::duration(seen)) < kColdLasts;
}

void populate(uint8_t* at, size_t bytes) { ::madvise(at, bytes, MADV_POPULATE_WRITE); }

std::chrono::nanoseconds threadtime() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// The block's first large page faulted in, and the block moved past it; whether it came cold.
bool firstcold(uint8_t*& at, size_t& bytes) {
    const size_t n = std::min(bytes, kLargePage - reinterpret_cast<uintptr_t>(at) % kLargePage);
    const std::chrono::nanoseconds start = threadtime();
    populate(at, n);
    at += n;
    bytes -= n;
    if (threadtime() - start <= kColdLargePage) return false;
    coldseen.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    return true;
}

// The block faulted in on up to most threads, the caller one of them: in small pages where
// large ones came cold a moment ago or its first one does now. The flag that makes them small
// is set once for the whole block, as each change of it holds up every fault of the program
// for a moment (changed for each thread's part, the changes stalled the walk they ran beside),
// and set back when the pages are given back.
void faultblock(uint8_t* at, size_t bytes, size_t most) {
    if (coldlately() || firstcold(at, bytes)) ::madvise(at, bytes, MADV_NOHUGEPAGE);
    const size_t parts = std::clamp<size_t>(bytes / kLeastShare, 1, most);
    // Whole large pages to each, so that no two threads fault the same one.
    const size_t share = (bytes / parts + kLargePage - 1) / kLargePage * kLargePage;
    std::vector<std::thread> helpers;
    size_t started = 1;  // the parts taken: the caller's first
    for (; started < parts && started * share < bytes; ++started) {
        try {
            helpers.emplace_back(populate, at + started * share, std::min(share, bytes - started * share));
        } catch (const std::system_error&) {
            break;
        }
    }
    populate(at, std::min(share, bytes));
    if (started * share < bytes) populate(at + started * share, bytes - started * share);  // no helper for these
    for (std::thread& t : helpers) t.join();
}

size_t cores() { return std::max(1u, std::thread::hardware_concurrency()); }

// The block faulted in beside the caller (faultbeside), joined before the program ends.
struct Beside {
    std::thread thread;
    std::atomic<bool> done{true};
    ~Beside() {
        if (thread.joinable()) thread.join();
    }
};
Beside beside;

// Beside the caller, a core stays the caller's.
void besidecaller(uint8_t* at, size_t bytes) {
    faultblock(at, bytes, std::clamp<size_t>(cores() - 1, 1, kFaultThreads));
    beside.done.store(true, std::memory_order_release);
}

}  // namespace

void faultahead(uint8_t* at, size_t bytes) { faultblock(at, bytes, std::min<size_t>(kFaultThreads, cores())); }

void faultbeside(uint8_t* at, size_t bytes) {
    faultwait();
    beside.done.store(false, std::memory_order_relaxed);
    try {
        beside.thread = std::thread(besidecaller, at, bytes);
    } catch (const std::system_error&) {
        besidecaller(at, bytes);
    }
}

bool faultbusy() { return !beside.done.load(std::memory_order_acquire); }

void pagesfreed(uint8_t* at, size_t bytes) {
    ::madvise(at, bytes, MADV_HUGEPAGE);
    coldseen.store(0, std::memory_order_relaxed);
}

void faultwait() {
    if (beside.thread.joinable()) beside.thread.join();
}
