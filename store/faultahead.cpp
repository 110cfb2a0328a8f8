// Memory faulted in ahead of use, a block at a time.
//
// The memory a load fills comes in small pages. A fresh large page must be a whole free block
// of 2 MiB, and on a virtual machine whose balloon reports free blocks of that size to its host,
// those are mostly blocks the host has taken back: their first touch costs the host's faults
// too, 2.5-4.5 s a GiB measured, where small pages, taken from the smaller free blocks of memory
// used a moment ago, cost 0.6 s. A walk over small pages measured no slower. The other chunks
// keep large pages: an effect's new chunks mostly reuse large pages freed a moment before,
// which cost far less than small ones.
//
// A fault of a small page is a few microseconds of the kernel's own work, and the kernel serves
// faults in separate parts of the memory side by side: a block of small pages is shared among a
// few threads, each faulting in its own part, the caller one of them (1 GiB measured 0.6 s on
// one thread, 0.18 s on four).
#include <sys/mman.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#include "store/vm_private.h"

// Linux 5.14 and later; older kernels refuse it, and their pages come at the first touch.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

constexpr unsigned kFaultThreads = 4;
// Less than this to each thread costs more to start it than it saves.
constexpr size_t kLeastShare = size_t(2) << 20;

void populate(uint8_t* at, size_t bytes) { ::madvise(at, bytes, MADV_POPULATE_WRITE); }

}  // namespace

void faultahead(uint8_t* at, size_t bytes, bool small) {
    if (!small) {
        populate(at, bytes);
        return;
    }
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
