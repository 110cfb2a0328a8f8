// Chunks in the machine's own memory. Samples that fit it live there rather than on the swap
// file (unlike the DOS program, which kept no sample byte in its own memory): a walk then
// reaches them with no page of a file behind it. The store takes a share of the memory free
// at the start as one reservation of address space, hands out its 16,384-byte slots lowest
// first, and lets the kernel fault them in a large page at a time; the pages above the
// highest slot in use go back to the kernel, the freed ones below it are reused.
// The slots are faulted in ahead of use, a large page per call: a fault a page as the bytes
// are first written costs several times the copy that writes them. A worker thread does it,
// keeping a reserve faulted beyond the highest slot taken, so that the kernel clears the next
// pages while a command fills the last ones rather than before it may start on them.
#include <sys/mman.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// Linux 5.14 and later; older kernels refuse it, and their pages come at the first touch.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

#include "pc/xms.h"
#include "store/vm.h"
#include "store/vm_private.h"

namespace {

// The share of the free memory the store takes: the rest stays for the program itself, the
// undo history's own copies beyond it going to the swap file, and the other programs.
constexpr int64_t kShareParts = 4, kShareTaken = 3;
// At most this much, the address space a session can reasonably fill.
constexpr int64_t kMostBytes = int64_t(64) << 30;
// The slots of one large page, which the worker faults in a call at a time; the reserve it
// keeps faulted beyond the highest slot taken (a command on a sample of this size then waits
// for no fault); pages beyond the reserve go back to the kernel a few of these at a time.
constexpr int32_t kPageSlots = int32_t((int64_t(2) << 20) / kChunkBytes);
constexpr int32_t kReserveSlots = 8 * kPageSlots;
constexpr int32_t kGiveBackSlots = 16 * kPageSlots;

int64_t reservedbytes(int32_t slots) { return int64_t(slots) * kChunkBytes + int64_t(kPageSlots) * kChunkBytes; }

// The worker and what it shares with the program's thread, all under lock. The slots below
// Vm.MemoryResident are faulted in; the worker faults from there up to wanted, one page per
// call, with the lock let go meanwhile (busy says it is on the page at MemoryResident).
struct Faulter {
    std::mutex lock;
    std::condition_variable wake;  // more wanted, a page done, or the end
    std::thread worker;
    int32_t wanted = 0;
    bool busy = false;
    bool stop = false;
};

Faulter faulter;

int32_t slotlimit() { return Vm.MemorySlots.free() + Vm.MemorySlots.inuse(); }

void faultahead() {
    std::unique_lock<std::mutex> held(faulter.lock);
    for (;;) {
        faulter.wake.wait(held, [] { return faulter.stop || Vm.MemoryResident < faulter.wanted; });
        if (faulter.stop) return;
        const int32_t from = Vm.MemoryResident, to = std::min(faulter.wanted, (from / kPageSlots + 1) * kPageSlots);
        faulter.busy = true;
        held.unlock();
        // Where the kernel cannot fault ahead, the pages come as they are first touched.
        ::madvise(memoryslot(from), size_t(to - from) * kChunkBytes, MADV_POPULATE_WRITE);
        held.lock();
        faulter.busy = false;
        Vm.MemoryResident = to;
        faulter.wake.notify_all();
    }
}

}  // namespace

void memoryinit() {
    const int64_t share = std::min(kMostBytes, pc::xms_free_bytes() / kShareParts * kShareTaken);
    const int32_t slots = int32_t(share / kChunkBytes);
    if (slots <= 0) return;
    void* map = ::mmap(nullptr, size_t(reservedbytes(slots)), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (map == MAP_FAILED) return;
    Vm.MemoryMap = map;
    Vm.MemoryMapBytes = size_t(reservedbytes(slots));
    const uintptr_t page = uintptr_t(kPageSlots) * kChunkBytes, at = reinterpret_cast<uintptr_t>(map);
    Vm.Memory = static_cast<uint8_t*>(map) + ((page - at % page) % page);
    ::madvise(Vm.Memory, size_t(slots) * kChunkBytes, MADV_HUGEPAGE);
    Vm.MemorySlots = NumberPool(slots);
    Vm.MemoryResident = 0;
    faulter.wanted = 0;
    faulter.stop = false;
    faulter.worker = std::thread(faultahead);
}

void memorydone() {
    if (faulter.worker.joinable()) {
        {
            std::lock_guard<std::mutex> held(faulter.lock);
            faulter.stop = true;
        }
        faulter.wake.notify_all();
        faulter.worker.join();
    }
    if (Vm.MemoryMap) ::munmap(Vm.MemoryMap, Vm.MemoryMapBytes);
    Vm.MemoryMap = nullptr;
    Vm.MemoryMapBytes = 0;
    Vm.Memory = nullptr;
    Vm.MemorySlots = NumberPool(0);
    Vm.MemoryResident = 0;
}

uint8_t* memoryslot(int32_t slot) { return Vm.Memory + int64_t(slot) * kChunkBytes; }

int32_t memorytake() {
    const int32_t slot = Vm.MemorySlots.take();
    if (slot < 0) return slot;
    std::unique_lock<std::mutex> held(faulter.lock);
    const int32_t wanted = std::min(slotlimit(), (slot / kPageSlots + 1) * kPageSlots + kReserveSlots);
    if (wanted > faulter.wanted) {
        faulter.wanted = wanted;
        faulter.wake.notify_all();
    }
    // The slot is written as soon as it is had: its page first.
    faulter.wake.wait(held, [slot] { return slot < Vm.MemoryResident; });
    return slot;
}

void memoryshrink() {
    std::unique_lock<std::mutex> held(faulter.lock);
    const int32_t top = (Vm.MemorySlots.top() + kPageSlots - 1) / kPageSlots * kPageSlots;
    if (Vm.MemoryResident - top < kGiveBackSlots) return;
    // The worker finishes its page first, so that the pages said to be faulted in are those
    // that are; the reserve stays.
    const int32_t keep = std::min(slotlimit(), top + kReserveSlots);
    faulter.wanted = keep;
    faulter.wake.wait(held, [] { return !faulter.busy; });
    if (Vm.MemoryResident <= keep) return;
    ::madvise(memoryslot(keep), size_t(Vm.MemoryResident - keep) * kChunkBytes, MADV_DONTNEED);
    Vm.MemoryResident = keep;
}
