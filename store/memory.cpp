// Chunks in the machine's own memory. Samples that fit it live there rather than on the swap
// file (unlike the DOS program, which kept no sample byte in its own memory): a walk then
// reaches them with no page of a file behind it. The store reserves address space for as much
// as it could ever take, none of it usable until it is faulted in, hands out its 16,384-byte
// slots lowest first, and faults them in a block at a time (store/faultahead.cpp); the pages
// well above the highest slot in use go back to the kernel, the freed ones below it are reused.
// The slots are faulted in ahead of use: a fault a page as the bytes are first written costs
// several times the copy that writes them. A block is faulted in at once where a slot past the
// faulted-in ones is taken, and the window after it beside the caller once the slots taken
// come near its end: an effect's new chunks then find their pages ready while its walk fills
// the ones before, where clearing fresh pages on the walk's own thread cost as long again.
//
// The store faults in no more than its share: three quarters of what it could have, the memory
// the machine has free and what the store holds itself. The share follows the machine: each
// time new memory is to be faulted in, the figures are read again (at most every
// kShareLookUs), so memory that has come free is taken as samples need it, and once the
// machine has far less to give than the store was counting on, new chunks go to the swap
// file instead of drawing the kernel's out-of-memory killer.
//
// A loaded file is copied into the slots, not mapped as their memory: a private mapping
// shares the file's pages until they are written, so another program that rewrites the file
// would change the sample under the user, and one that truncates it would make the next read
// of the sample fault (SIGBUS). Neither can be ruled out for a file the user can also open
// elsewhere, so the copy stays, and the load pays for fresh memory that cp never touches.
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

#include "pc/clock.h"
#include "pc/xms.h"
#include "store/state.h"
#include "store/vm.h"
#include "store/vm_private.h"

namespace {

// The share of the memory the store could have that it takes: the rest stays for the program
// itself, the undo history's own copies beyond it going to the swap file, and the other
// programs.
constexpr int64_t kShareParts = 4, kShareTaken = 3;
// At most this much, the address space a session can reasonably fill.
constexpr int64_t kMostBytes = int64_t(64) << 30;
// The slots of one large page; pages go back to the kernel a few of these at a time.
constexpr int32_t kPageSlots = int32_t((int64_t(2) << 20) / kChunkBytes);
constexpr int32_t kGiveBackSlots = 16 * kPageSlots;
// Faulted in at once for a slot past the faulted-in ones.
constexpr int32_t kFaultSlots = 4 * kPageSlots;
// Faulted in beside the caller once a slot taken comes within half of this of the end of the
// faulted-in ones: on four threads it comes several times as fast as a walk fills it.
constexpr int32_t kAheadSlots = 16 * kPageSlots;
// Reading the machine's figures costs a few small files of /proc and /sys: not for every block.
constexpr uint64_t kShareLookUs = 250000;

int64_t reservedbytes(int32_t slots) { return int64_t(slots) * kChunkBytes + int64_t(kPageSlots) * kChunkBytes; }

int32_t reservedslots() { return Vm.MemorySlots.free() + Vm.MemorySlots.inuse(); }

// The share, in slots, for free bytes free on the machine besides what the store holds.
int32_t sharefor(int64_t free) {
    const int64_t could = std::max<int64_t>(0, free) + int64_t(Vm.MemoryResident) * kChunkBytes;
    return int32_t(std::min<int64_t>(reservedslots(), could / kShareParts * kShareTaken / kChunkBytes));
}

// The slots from the faulted-in ones' end to to made usable and faulted in, before the call
// returns when now is set, else beside the caller; false when the kernel gives no memory for
// them.
bool faultin(int32_t to, bool now) {
    const int32_t from = Vm.MemoryResident;
    const size_t bytes = size_t(to - from) * kChunkBytes;
    if (::mprotect(memoryslot(from), bytes, PROT_READ | PROT_WRITE) != 0) return false;
    if (now)
        faultahead(memoryslot(from), bytes);
    else
        faultbeside(memoryslot(from), bytes);
    pc::xms_took(int64_t(bytes));
    Vm.MemoryResident = to;
    return true;
}

// Slots from..to given back to the kernel, unusable again.
void giveback(int32_t from, int32_t to) {
    const size_t bytes = size_t(to - from) * kChunkBytes;
    faultwait();
    ::madvise(memoryslot(from), bytes, MADV_DONTNEED);
    ::mprotect(memoryslot(from), bytes, PROT_NONE);
    pagesfreed(memoryslot(from), bytes);
    pc::xms_took(-int64_t(bytes));
}

}  // namespace

void memoryinit() {
    const int64_t free = pc::xms_free_bytes();
    const int32_t share = int32_t(std::min(kMostBytes, free / kShareParts * kShareTaken) / kChunkBytes);
    // Address space that is not usable costs no memory and counts against no limit but the
    // address space's own: where that is short, less of it, down to the share.
    const int32_t least = std::max(share, kFaultSlots);
    void* map = MAP_FAILED;
    int32_t slots = int32_t(kMostBytes / kChunkBytes);
    for (;; slots = std::max(least, slots / 2)) {
        map = ::mmap(nullptr, size_t(reservedbytes(slots)), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1,
                     0);
        if (map != MAP_FAILED || slots == least) break;
    }
    if (map == MAP_FAILED) return;
    Vm.MemoryMap = map;
    Vm.MemoryMapBytes = size_t(reservedbytes(slots));
    const uintptr_t page = uintptr_t(kPageSlots) * kChunkBytes, at = reinterpret_cast<uintptr_t>(map);
    Vm.Memory = static_cast<uint8_t*>(map) + ((page - at % page) % page);
    ::madvise(Vm.Memory, size_t(slots) * kChunkBytes, MADV_HUGEPAGE);
    Vm.MemorySlots = NumberPool(slots);
    Vm.MemoryResident = 0;
    Vm.MemoryShare = share;
    Vm.ShareAskedUs = pc::now_us();
}

void memorydone() {
    faultwait();
    if (Vm.MemoryMap) {
        pagesfreed(Vm.Memory, Vm.MemoryMapBytes - size_t(Vm.Memory - static_cast<uint8_t*>(Vm.MemoryMap)));
        ::munmap(Vm.MemoryMap, Vm.MemoryMapBytes);
    }
    pc::xms_took(-int64_t(Vm.MemoryResident) * kChunkBytes);
    Vm.MemoryMap = nullptr;
    Vm.MemoryMapBytes = 0;
    Vm.Memory = nullptr;
    Vm.MemorySlots = NumberPool(0);
    Vm.MemoryResident = 0;
    Vm.MemoryShare = 0;
}

void memorylook() {
    const uint64_t now = pc::now_us();
    if (now - Vm.ShareAskedUs < kShareLookUs) return;
    Vm.ShareAskedUs = now;
    const int32_t share = sharefor(pc::xms_free_bytes());
    store.MemoryChanged = store.MemoryChanged || share != Vm.MemoryShare;
    Vm.MemoryShare = share;
}

uint8_t* memoryslot(int32_t slot) { return Vm.Memory + int64_t(slot) * kChunkBytes; }

int32_t memoryslots() { return std::max(Vm.MemoryShare, Vm.MemoryResident); }

int32_t memorytake() {
    const int32_t slot = Vm.MemorySlots.take();
    if (slot < 0) return -1;
    if (slot >= Vm.MemoryResident) {
        memorylook();
        const int32_t to = std::min(Vm.MemoryShare, (slot / kFaultSlots + 1) * kFaultSlots);
        if (slot >= to || !faultin(to, true)) {
            Vm.MemorySlots.give(slot);
            return -1;
        }
    }
    if (Vm.MemoryResident - slot <= kAheadSlots / 2 && !faultbusy()) {
        memorylook();
        const int32_t to = std::min(Vm.MemoryShare, Vm.MemoryResident + kAheadSlots);
        if (to > Vm.MemoryResident) faultin(to, false);
    }
    return slot;
}

void memoryshrink() {
    // The window after the highest slot in use stays: given back, the next slots taken would
    // fault it in again.
    const int32_t keep = (Vm.MemorySlots.top() + kPageSlots - 1) / kPageSlots * kPageSlots + kAheadSlots;
    if (Vm.MemoryResident - keep < kGiveBackSlots) return;
    giveback(keep, Vm.MemoryResident);
    Vm.MemoryResident = keep;
}
