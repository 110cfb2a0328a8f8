// Memory faulted in ahead of use, a block at a time.
//
// The memory a load fills comes in small pages unless large ones come fast. A fresh large page
// must be a whole free block of 2 MiB, and on a virtual machine whose balloon reports free
// blocks of that size to its host, those are mostly blocks the host has taken back: their
// first touch costs the host's faults too, 2.5-4.5 s a GiB measured, where small pages, taken
// from the smaller free blocks of memory used a moment ago, cost 0.6 s. Large pages freed a
// moment before still come fast (0.15-0.2 s a GiB), and the kernel says nothing of which it
// will hand out: so a load's block tries one large page first, and takes large pages when it
// came fast; after one that came slowly, small pages for a while without trying. A walk over
// small pages measured no slower. The other chunks keep large pages: an effect's new chunks
// mostly reuse large pages freed a moment before.
//
// A fault of a small page is a few microseconds of the kernel's own work, and the kernel serves
// faults in separate parts of the memory side by side: a block of small pages is shared among a
// few threads, each faulting in its own part, the caller one of them (1 GiB measured 0.6 s on
// one thread, 0.18 s on four).
#include <sys/mman.h>

#include <algorithm>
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

constexpr unsigned kFaultThreads = 4;
// Less than this to each thread costs more to start it than it saves.
constexpr size_t kLeastShare = size_t(2) << 20;
constexpr size_t kLargePage = size_t(2) << 20;
// A large page that takes longer came cold: a millisecond a MiB, where small pages on one
// thread cost 0.6 and a large page freed a moment before 0.2.
constexpr auto kColdLargePage = std::chrono::microseconds(2000);
// How long loads take small pages without trying a large one after one came cold.
constexpr auto kColdLasts = std::chrono::seconds(1);

Clock::time_point coldseen{};  // when a large page last came cold (the clock's start: never)

void populate(uint8_t* at, size_t bytes) { ::madvise(at, bytes, MADV_POPULATE_WRITE); }

// Bytes at at faulted in small pages, shared among the threads.
void populatesmall(uint8_t* at, size_t bytes) {
    ::madvise(at, bytes, MADV_NOHUGEPAGE);
    const size_t most = std::min(kFaultThreads, std::max(1u, std::thread::hardware_concurrency()));
    const size_t parts = std::clamp<size_t>(bytes / kLeastShare, 1, most);
    const size_t share = (bytes / parts + kChunkBytes - 1) / kChunkBytes * kChunkBytes;
    std::vector<std::thread> helpers;
    size_t started = 1;  // the parts taken: the caller's first
    for (; started < parts; ++started) {
        try {
            helpers.emplace_back(populate, at + started * share, std::min(share, bytes - started * share));
        } catch (const std::system_error&) {
            break;
        }
    }
    populate(at, std::min(share, bytes));
    if (started < parts) populate(at + started * share, bytes - started * share);  // no helper for these
    for (std::thread& t : helpers) t.join();
    // The pages faulted in stay small; those faulted in later may be large again.
    ::madvise(at, bytes, MADV_HUGEPAGE);
}

}  // namespace

void faultahead(uint8_t* at, size_t bytes, bool small) {
    if (!small) {
        populate(at, bytes);
        return;
    }
    if (Clock::now() - coldseen > kColdLasts) {
        const size_t first = std::min(bytes, kLargePage);
        const Clock::time_point start = Clock::now();
        populate(at, first);
        if (Clock::now() - start < kColdLargePage) {
            populate(at + first, bytes - first);
            return;
        }
        coldseen = Clock::now();
        at += first;
        bytes -= first;
    }
    if (bytes > 0) populatesmall(at, bytes);
}
