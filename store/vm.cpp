// The virtual memory manager's life and its chunks: start and end, the free-space figures,
// allocation (EMS pages first, then swap-file slots), freeing and trimming.
#include "store/vm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "model/app.h"
#include "model/config.h"
#include "model/dialogs.h"
#include "pc/clock.h"
#include "pc/dos.h"
#include "pc/ems.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/xms.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm_private.h"

VmState Vm;

namespace {

// The disk's free figure is kept between asks, which come at most this often while chunks
// are being made (and for every chunk once the disk is nearly full), when the swap file
// cannot grow, and whenever the main loop sees the memory changed.
constexpr uint64_t kDiskAskUs = 1000000;
constexpr int64_t kNearlyFull = 64 * kChunkBytes;

// The running copies whose swap files one folder tells apart.
constexpr int kSwapCopies = 999;

std::string swapfolder() { return config.SwapFolder.empty() ? config.Homedir : config.SwapFolder; }

std::string swapname(int copy) { return copy == 1 ? "korvante.tmp" : "korvante-" + std::to_string(copy) + ".tmp"; }

// Each running copy holds the lock of its own swap file, the first one korvante.tmp and the
// others korvante-2.tmp and on; one nobody holds is a leftover of a copy that ended without
// removing it (killed, or its machine stopped), and is removed.
int swapcreate() {
    std::string folder = swapfolder();
    for (int copy = 1; copy <= kSwapCopies; ++copy) {
        std::string path = folder + swapname(copy);
        pc::dos_delete_unlocked(path);
        int handle = pc::dos_create_locked(path, true);
        if (handle < 0) continue;
        Vm.SwapPath = path;
        for (const pc::DosEntry& e : pc::dos_finddir(folder))
            if (isswapname(e.name) && folder + e.name != path) pc::dos_delete_unlocked(folder + e.name);
        return handle;
    }
    return -1;
}

// Deleted while its lock is held, so that the name is never another copy's by then.
void swapclose() {
    if (Vm.SwapHandle < 0) return;
    pc::dos_delete(Vm.SwapPath);
    pc::dos_close(Vm.SwapHandle);
    pc::forget_delete_on_abort(Vm.SwapPath);
    Vm.SwapHandle = -1;
}

int emsinit() {
    uint16_t segment = 0, unallocated = 0, total = 0;
    if (pc::ems_get_frame(&segment) != 0 || segment < 0x1000) return -1;
    pc::ems_unallocated_pages(&unallocated, &total);
    if (pc::ems_allocate(unallocated, &Vm.EmsHandle) != 0) return -1;
    Vm.EmsTaken = true;
    Vm.Pages = NumberPool(std::min<int32_t>(unallocated, kEmsPages - 1));
    return 0;
}

void sumfigures() {
    store.VmFree.Memory = int64_t(memoryslots() - Vm.MemorySlots.inuse()) * kChunkBytes;
    store.VmSize.Memory = int64_t(memoryslots()) * kChunkBytes;
    store.VmFree.Total = store.VmFree.Disk + store.VmFree.Ems + store.VmFree.Memory;
    store.VmSize.Total = store.VmSize.Disk + store.VmSize.Ems + store.VmSize.Memory;
}

void askdisk() {
    pc::DiskFree f{};
    int64_t cluster = 0;
    if (pc::dos_diskfree(config.SwapFolder.empty() ? config.Homedir : config.SwapFolder, &f) == 0)
        cluster = int64_t(f.sectors_per_cluster) * f.bytes_per_sector;
    store.VmFree.Disk = cluster * f.available_clusters;
    store.VmSize.Disk = cluster * f.total_clusters;
    Vm.DiskAskedUs = pc::now_us();
    sumfigures();
}

// A swap slot for chunk entry c, the swap file grown to hold it; false when the disk is full.
bool swapslot(int32_t c, bool cached) {
    if (pc::now_us() - Vm.DiskAskedUs > kDiskAskUs || store.VmFree.Disk - kMinSwapFree <= kNearlyFull) askdisk();
    if (store.VmFree.Disk <= kMinSwapFree) return false;
    int32_t slot = Vm.Slots.take();
    if (slot < 0) return false;
    if (!swapextend(slot)) {
        Vm.Slots.give(slot);
        askdisk();
        return false;
    }
    if (cached) {
        int b = cachetake();
        if (b < 0) {
            Vm.Slots.give(slot);
            swapshrink();
            return false;
        }
        Vm.DiskCache[b].Uses = 0;
        Vm.DiskCache[b].Chunk = c;
        std::memset(Vm.DiskCache[b].Data, kSilence, kChunkBytes);
    }
    store.ChunkTable[size_t(c)] = chunk{kWhereSwap, kChunkBlank, slot, -1, -1, 0};
    return true;
}

// The sample whose Chunks hold chunk c, or null.
SampleSlot* ownerof(int32_t c) {
    int32_t at = store.ChunkTable[size_t(c)].Index;
    for (SampleSlot& s : store.SampleTable)
        if (s.Zoom != 0 && at < int32_t(s.Chunks.size()) && s.Chunks[size_t(at)] == c) return &s;
    return nullptr;
}

}  // namespace

void diskused(int64_t bytes) {
    store.VmFree.Disk -= bytes;
    sumfigures();
}

VmStart vminit(bool ems) {
    swapunmap();  // a store started again without vmdone
    swapclose();
    memorydone();
    Vm = VmState{};
    Vm.Ems = ems;
    store.ChunkTable.clear();
    for (CacheBuffer& b : Vm.DiskCache) b = CacheBuffer{nullptr, -1, 0, 0};

    for (int b = 0; b < kCacheBuffers; ++b) {
        if (pc::dos_allocmem(kChunkBytes / 16, &Vm.CacheSegment[b]) != 0) {
            for (int k = 0; k < b; ++k) pc::dos_freemem(Vm.CacheSegment[k]);
            return VmStart::NoCacheMemory;
        }
        Vm.DiskCache[b].Data = pc::farptr(Vm.CacheSegment[b], 0);
    }
    Vm.CacheTaken = true;

    if (ems && emsinit() != 0) return VmStart::NoEms;
    memoryinit();

    Vm.SwapHandle = swapcreate();
    if (Vm.SwapHandle < 0) return VmStart::NoSwapFile;
    pc::delete_on_abort(Vm.SwapPath);
    swapmap();

    vmfreespace();
    store.MemoryChanged = false;
    return VmStart::Ready;
}

const char* vmstartfault(VmStart start) {
    switch (start) {
    case VmStart::Ready: break;
    case VmStart::NoEms: return "FATAL: EMS initialization failure.\n";
    case VmStart::NoSwapFile: return "FATAL: Disk virtual memory initialization failure.\n";
    case VmStart::NoCacheMemory: return "FATAL: Not enough memory for disk buffers.\n";
    }
    return "";
}

// Also undoes what a failed vminit took, so that start-up can end through it.
void vmdone() {
    if (Vm.EmsTaken) pc::ems_deallocate(Vm.EmsHandle);
    Vm.EmsTaken = false;
    memorydone();
    swapunmap();
    swapclose();
    if (Vm.CacheTaken)
        for (int b = 0; b < kCacheBuffers; ++b) {
            pc::dos_freemem(Vm.CacheSegment[b]);
            Vm.DiskCache[b] = CacheBuffer{nullptr, -1, 0, 0};
        }
    Vm.CacheTaken = false;
}

bool isswapname(const std::string& name) {
    constexpr std::string_view kStem = "korvante", kEnding = ".tmp";
    std::string_view n = name;
    if (n.size() < kStem.size() + kEnding.size() || n.substr(0, kStem.size()) != kStem ||
        n.substr(n.size() - kEnding.size()) != kEnding)
        return false;
    std::string_view copy = n.substr(kStem.size(), n.size() - kStem.size() - kEnding.size());
    if (copy.empty()) return true;
    if (copy.size() < 2 || copy[0] != '-' || copy[1] == '0') return false;
    return copy.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
}

bool isswapfile(const std::string& path) { return Vm.SwapHandle >= 0 && pc::dos_same_file(path, Vm.SwapPath); }

int64_t vmfreespace() {
    store.VmFree.Ems = int64_t(Vm.Pages.free()) * kChunkBytes;
    store.VmSize.Ems = int64_t(Vm.Pages.free() + Vm.Pages.inuse()) * kChunkBytes;
    memorylook();
    askdisk();
    return store.VmFree.Total;
}

bool takememorychanged() {
    bool changed = store.MemoryChanged;
    store.MemoryChanged = false;
    return changed;
}

int64_t vmusable() {
    return store.VmFree.Ems + store.VmFree.Memory + std::max<int64_t>(0, store.VmFree.Disk - kMinSwapFree);
}

int64_t vmkeptbytes() {
    int64_t insamples = 0;
    for (const SampleSlot& s : store.SampleTable) insamples += int64_t(s.Chunks.size());
    return (Vm.Entries.inuse() - insamples) * kChunkBytes;
}

namespace {

void (*beforenewchunks)() = nullptr;

}  // namespace

void vmbeforenewchunks(void (*first)()) { beforenewchunks = first; }

void newchunkscoming() {
    if (auto first = std::exchange(beforenewchunks, nullptr)) first();
}

namespace {

// A new chunk: in EMS first (with /E), then in memory, then on the swap file. Filled, it
// reads as silence; a swap chunk gets a cache buffer only when cached is set.
int32_t chunkmake(bool cached, bool filled) {
    newchunkscoming();
    int32_t c = Vm.Entries.take();
    if (c < 0) return -1;
    if (size_t(c) == store.ChunkTable.size()) store.ChunkTable.emplace_back();
    int32_t page = Vm.Pages.take(), slot = page < 0 ? memorytake() : -1;
    if (page >= 0) {
        store.ChunkTable[size_t(c)] = chunk{kWhereEms, 0, page, -1, -1, 0};
        pc::ems_map(kFillPage, uint16_t(page), Vm.EmsHandle);
        if (filled) std::memset(pc::ems_frame_page(kFillPage), kSilence, kChunkBytes);
    } else if (slot >= 0) {
        store.ChunkTable[size_t(c)] = chunk{kWhereMemory, 0, slot, -1, -1, 0};
        if (filled) std::memset(memoryslot(slot), kSilence, kChunkBytes);
    } else if (!swapslot(c, cached && filled)) {
        Vm.Entries.give(c);
        // The disk was asked anew on the way: the Memory panel shows what it said.
        store.MemoryChanged = true;
        return -1;
    }
    store.MemoryChanged = true;
    return c;
}

}  // namespace

int32_t chunknew(bool cached) { return chunkmake(cached, true); }

int32_t chunkblank() { return chunkmake(false, false); }

int32_t chunkalloc() { return chunknew(true); }

void chunkrelease(int32_t c) {
    chunk& e = store.ChunkTable[size_t(c)];
    if (e.Where != kWhereFree && e.Holders > 1) {
        --e.Holders;
        return;
    }
    if (e.Where == kWhereMemory) {
        Vm.MemorySlots.give(e.Segm);
        memoryshrink();
    } else if (e.Where == kWhereSwap) {
        Vm.Slots.give(e.Segm);
        for (CacheBuffer& b : Vm.DiskCache)
            if (b.Chunk == c) b = CacheBuffer{b.Data, -1, 0, 0};
    } else if (e.Where == kWhereEms) {
        Vm.Pages.give(e.Segm);
    }
    if (e.Where != kWhereFree) Vm.Entries.give(c);
    e.Where = kWhereFree;
    store.MemoryChanged = true;
}

int32_t chunkfree(int32_t c) {
    if (c < 0 || size_t(c) >= store.ChunkTable.size()) return c;
    // The sample that held c now ends before it.
    if (store.ChunkTable[size_t(c)].Where != kWhereFree)
        if (SampleSlot* s = ownerof(c)) {
            size_t at = size_t(store.ChunkTable[size_t(c)].Index);
            s->Chunks.resize(at);
            if (at > 0) store.ChunkTable[size_t(s->Chunks.back())].Next = -1;
        }
    chunkrelease(c);
    swapshrink();
    return c;
}

namespace {

// The sample in use at sample, else null.
SampleSlot* grownsample(int sample) {
    if (sample < 0 || sample > kNoSample) return nullptr;
    SampleSlot& s = store.SampleTable[sample];
    return s.Zoom == 0 || s.FChunk < 0 || s.Chunks.empty() ? nullptr : &s;
}

// The sample's chunk k, the sample grown to it with new chunks of silence, or blank ones
// (filled false) for a caller that fills them.
int32_t grownto(SampleSlot& s, size_t k, bool cached, bool filled) {
    if (s.Chunks.size() > k) return s.Chunks[k];
    swapreserve(int32_t(k + 1 - s.Chunks.size()));
    while (s.Chunks.size() <= k) {
        int32_t grown = filled ? chunknew(cached) : chunkblank();
        if (grown < 0) break;
        store.ChunkTable[size_t(s.Chunks.back())].Next = grown;
        store.ChunkTable[size_t(grown)].Index = int32_t(s.Chunks.size());
        s.Chunks.push_back(grown);
    }
    swapshrink();  // what the reservation held beyond the chunks made
    return s.Chunks.size() > k ? s.Chunks[k] : -1;
}

}  // namespace

int32_t chunkat(int sample, int32_t position, bool cached, bool filled) {
    SampleSlot* s = position < 0 ? nullptr : grownsample(sample);
    return s ? grownto(*s, size_t(position / kChunkBytes), cached, filled) : -1;
}

BlankGrowth growblank(int sample, int32_t position, int32_t n) {
    SampleSlot* s = position < 0 || n <= 0 ? nullptr : grownsample(sample);
    if (!s) return {};
    BlankGrowth g{sample, s->Chunks.size(), position};
    grownto(*s, size_t((int64_t(position) + n - 1) / kChunkBytes), false, false);
    return g;
}

void blankfilled(const BlankGrowth& g, int32_t end) {
    if (g.sample < 0) return;
    const std::vector<int32_t>& chunks = store.SampleTable[g.sample].Chunks;
    for (size_t k = g.before; k < chunks.size(); ++k) {
        uint8_t* bytes = chunkbytes(store.ChunkTable[size_t(chunks[k])]);
        if (!bytes) continue;  // a blank swap chunk reads as silence
        const int64_t first = int64_t(k) * kChunkBytes, last = first + kChunkBytes;
        const int64_t from = std::clamp<int64_t>(g.position, first, last), to = std::clamp<int64_t>(end, from, last);
        std::memset(bytes, kSilence, size_t(from - first));
        std::memset(bytes + (to - first), kSilence, size_t(last - to));
    }
}

bool vmgrowblank(int sample, int32_t last) {
    SampleSlot* s = last < 0 ? nullptr : grownsample(sample);
    return s && grownto(*s, size_t(last / kChunkBytes), false, false) >= 0;
}

void chunkcut(int sample, size_t keep) {
    std::vector<int32_t>& chunks = store.SampleTable[sample].Chunks;
    if (chunks.size() <= keep) return;
    // Last first: a sample's chunks mostly hold the highest numbers in their pools, which then
    // shrink from the top rather than keep a list of the numbers freed below it.
    for (size_t i = chunks.size(); i-- > keep;) chunkrelease(chunks[i]);
    swapshrink();
    chunks.resize(keep);
    if (keep > 0) store.ChunkTable[size_t(chunks.back())].Next = -1;
}

void vmtrim(int sample) {
    if (sample < 0 || sample > kNoSample) return;
    const SampleSlot& s = store.SampleTable[sample];
    if (s.Zoom == 0) return;
    size_t needed = size_t((s.Size - 1) / kChunkBytes) + 1;
    if (s.Chunks.size() < needed) {
        msgbox("?? ERROR ??\nSample Chunk/Len");
        return;
    }
    if (s.Chunks.size() == needed) return;
    showprogress("Optimizing virtual memory...");
    chunkcut(sample, needed);
}

void vmtrimcurrent() {
    vmtrim(kClipboard);
    vmtrim(app.WindowSample[app.ActiveWindow]);
    closeprogress();
}

std::string chunkdebug() {
    std::string line = "chnk: use:";
    for (const CacheBuffer& b : Vm.DiskCache) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%5i %-3i %i ", b.Chunk, b.Uses, b.Lock);
        line += entry;
    }
    return line;
}
