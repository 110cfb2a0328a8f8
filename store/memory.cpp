// Chunks in the machine's own memory. Samples that fit it live there rather than on the swap
// file (unlike the DOS program, which kept no sample byte in its own memory): a walk then
// reaches them with no page of a file behind it. The store takes a share of the memory free
// at the start as one reservation of address space, hands out its 16,384-byte slots lowest
// first, and lets the kernel fault them in a large page at a time; the pages above the
// highest slot in use go back to the kernel, the freed ones below it are reused.
// The slots are faulted in ahead of use, a block of large pages in one call: a fault a page
// as the bytes are first written costs several times the copy that writes them.
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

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
// The slots of one large page; pages go back to the kernel a few of these at a time.
constexpr int32_t kPageSlots = int32_t((int64_t(2) << 20) / kChunkBytes);
constexpr int32_t kGiveBackSlots = 16 * kPageSlots;
constexpr int32_t kFaultSlots = 4 * kPageSlots;

int64_t reservedbytes(int32_t slots) { return int64_t(slots) * kChunkBytes + int64_t(kPageSlots) * kChunkBytes; }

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
}

void memorydone() {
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
    if (slot < Vm.MemoryResident) return slot;
    const int32_t limit = Vm.MemorySlots.free() + Vm.MemorySlots.inuse();
    const int32_t ahead = std::min(limit, (slot / kFaultSlots + 1) * kFaultSlots);
    // Where the kernel cannot fault ahead, the pages come as they are first touched.
    ::madvise(memoryslot(Vm.MemoryResident), size_t(ahead - Vm.MemoryResident) * kChunkBytes, MADV_POPULATE_WRITE);
    Vm.MemoryResident = ahead;
    return slot;
}

void memoryshrink() {
    const int32_t keep = (Vm.MemorySlots.top() + kPageSlots - 1) / kPageSlots * kPageSlots;
    if (Vm.MemoryResident - keep < kGiveBackSlots) return;
    ::madvise(Vm.Memory + int64_t(keep) * kChunkBytes, size_t(Vm.MemoryResident - keep) * kChunkBytes, MADV_DONTNEED);
    Vm.MemoryResident = keep;
}
