#pragma once
// What the parts of the virtual memory manager share: the EMS handle, the swap file, the
// pools of entries, slots and pages, and the cache of swap-file chunks in conventional memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "store/numberpool.h"
#include "store/samples.h"
#include "store/vm.h"

struct VmState {
    bool Ems = false;       // /E: chunks go to EMS pages first
    bool EmsTaken = false;  // the handle below holds pages
    uint16_t EmsHandle = 0;
    bool CacheTaken = false;  // the four buffers are allocated
    uint16_t CacheSegment[4] = {};
    int SwapHandle = -1;
    uint8_t* SwapMap = nullptr;  // the swap file mapped whole, or null when it cannot be
    std::string SwapPath;
    int32_t SwapFileSlots = 0;     // the swap file's length in slots
    int32_t SwapCountedSlots = 0;  // the slots the free disk figure has taken off
    NumberPool Entries;            // of store.ChunkTable
    NumberPool Slots;              // of the swap file
    NumberPool Pages{0};           // of the EMS handle
    void* MemoryMap = nullptr;     // the reservation the slots lie in, as made
    size_t MemoryMapBytes = 0;
    uint8_t* Memory = nullptr;  // the first slot of chunks in the machine's memory, or null
    NumberPool MemorySlots{0};
    int32_t MemoryResident = 0;        // the slots below this have been faulted in
    int32_t MemoryShare = 0;           // the slots the store may fault in
    uint64_t ShareAskedUs = 0;         // when the machine's free memory was last read
    uint64_t Writes[kSlots + 1] = {};  // each sample's reaches for writing
    uint64_t DiskAskedUs = 0;          // when the disk's free space was last asked
    CacheBuffer DiskCache[kCacheBuffers];
};
// The store's own workings, apart from its public record: only the store's files include this
// header, so no other folder reaches them.
extern VmState Vm;

// The chunk holding the byte of sample at position, after the sample has grown to reach it
// (new chunks of silence, through the cache when cached is set; blank ones, unless filled, for
// a caller that writes them whole); -1 when memory ran out or the request names no sample in
// use.
int32_t chunkat(int sample, int32_t position, bool cached, bool filled = true);
// The sample grown, as chunkat grows it, to hold the n bytes from position on that the caller
// is about to write: its new chunks in memory or EMS are not filled with silence first, a pass
// the write would undo. Once the writing has stopped at end, blankfilled makes silence of what
// the new chunks hold outside position..end.
struct BlankGrowth {
    int sample = -1;    // -1: nothing grown
    size_t before = 0;  // the sample's chunks before
    int32_t position = 0;
};
BlankGrowth growblank(int sample, int32_t position, int32_t n);
void blankfilled(const BlankGrowth& g, int32_t end);
// Memory just made usable faulted in on a few threads, in large pages unless they come cold
// (store/faultahead.cpp): before faultahead returns, or beside the caller from faultbeside on
// until faultwait, which a caller calls before it gives that memory back. faultbusy: the
// block begun beside the caller is still being faulted in (a caller that has caught up with
// it faults the pages it touches itself, rather than have more threads wait for a core).
void faultahead(uint8_t* at, size_t bytes);
void faultbeside(uint8_t* at, size_t bytes);
void faultwait();
bool faultbusy();
// The store gave the pages at at back to the kernel: faulted in again they may be large, and
// large pages, which the kernel hands out again first, come fast, so faultahead tries them
// again at once.
void pagesfreed(uint8_t* at, size_t bytes);
// Runs what vmbeforenewchunks set, once. It may free chunks and take holders from any chunk,
// so callers count holders only after it.
void newchunkscoming();
// A new chunk of silence; a swap chunk gets a cache buffer only when cached is set.
int32_t chunknew(bool cached);
// A new chunk whose bytes the caller fills whole at once: not filled with silence first where
// that is a pass of its own (memory and EMS); a swap chunk is blank.
int32_t chunkblank();
// Gives up one holder of chunk c without touching any sample's chunks: the last frees it. The
// swap file keeps its length until the caller has freed all it frees and calls swapshrink, so
// that freeing many chunks shortens it once.
void chunkrelease(int32_t c);
// Gives back the sample's chunks from its keep-th on.
void chunkcut(int sample, size_t keep);
// Where a chunk in memory or EMS has its bytes now, else null (a swap chunk).
uint8_t* chunkbytes(const chunk& e);
// Chunk c, which its holder at holder now writes: when others hold it too, the holder gets a
// copy of it instead, with the same bytes. -1 (the holder keeping c) when memory ran out.
int32_t chunkown(int32_t c);
// Bytes for new swap chunks held back, so that those for neighbouring slots reach the file in
// one write (store/slotwrites.cpp): the file's pages are then made in large pieces, where a
// chunk at a time leaves them small and each later reach through the mapping faults on every
// one. write() sends them; where a write fails, a copy goes the slow way, and a sample whose copy
// cannot be made at all gets back the chunk it copies.
class SlotWrites {
public:
    // The copy of chunk from (one the mapping reaches) into chunk to, now the sample's chunk k.
    void copy(int sample, size_t k, int32_t from, int32_t to);
    // Silence for blank chunk c, which then reads as it did and lies in the file.
    void silence(int32_t c);
    void write();

private:
    struct Pending {
        int sample = -1;  // -1: silence
        size_t k = 0;
        int32_t from = -1, to = -1;
    };
    Pending pending_[kSpanChunks];
    size_t count_ = 0;
};
// A sample's chunk k, made its own as chunkown does, and counted as written; -1 when memory
// ran out. With later, a copy between swap chunks waits there.
int32_t samplechunkown(int sample, size_t k, SlotWrites* later = nullptr);
// The same for a writer that fills the whole chunk before it reads any of it back: a chunk in
// memory that takes the place of one others hold too comes without its bytes (with later, one
// on the swap file with silence), and *was is the chunk it replaced (else -1), which the others
// keep; samplechunkrefill gives it the bytes after all, for a writer that will not fill it.
int32_t samplechunkfresh(int sample, size_t k, int32_t* was, SlotWrites* later = nullptr);
void samplechunkrefill(int sample, size_t k, int32_t was);
// The sample's chunk k, made its own from chunk was by a copy that could not be made, gives way
// to was again.
void samplechunkgiveback(int sample, size_t k, int32_t was);
// Chunk from's bytes into the new chunk to, whole; false when the swap file took no more, and
// no buffer can hold the bytes till it does.
bool chunkcopy(int32_t from, int32_t to);
// Where the mapping of the swap file holds swap chunk c's bytes as they are (written, and in
// no cache buffer), else null.
uint8_t* swapmapped(int32_t c);
// The slots in the machine's memory: taken as far as the machine has memory free, given back
// at the end; a slot's address; the slots the store may use now, free or in use (its share,
// or more where it holds more than the share has come to); and the pages given back to the
// kernel once the highest slots are free.
void memoryinit();
void memorydone();
uint8_t* memoryslot(int32_t slot);
int32_t memoryslots();
// Reads the machine's free memory again, unless it was read a moment ago, and sets the share
// by it.
void memorylook();
// A free slot, -1 when there is none.
int32_t memorytake();
void memoryshrink();
// The frame page EMS chunks are filled and copied through: no channel's.
constexpr uint8_t kFillPage = 3;

// The buffer that now holds swap chunk c, reading it from the file when it is not cached; -1
// when the buffer it needs cannot be written back.
int cacheload(int32_t c);
// The buffer holding chunk c, or -1.
int cachefind(int32_t c);
// A buffer for a chunk that is being created: an empty one, else one given up by eviction; -1
// as cacheload.
int cachetake();
// Writes buffer b back when its chunk is dirty, then empties it. False (said in a message) when
// the swap file takes no more: the buffer then keeps its chunk.
bool cacheflush(int b);
// The swap file reaches to the end of slot s, taking the disk space / ends after its highest
// slot in use; both keep the free disk figure.
bool swapextend(int32_t slot);
void swapshrink();
// The mapping chunkspan reaches the swap file through: made once the file is open, undone
// before it closes.
void swapmap();
void swapunmap();
// Grows the swap file in one call for count new chunks, as far as EMS, memory and the free
// slots below its end cannot hold them and the disk figure allows them all; the slots then need
// no call each. Anything else is left to the slots one by one.
void swapreserve(int32_t count);
// The swap file took bytes of the disk (gave them back when negative): the kept figure follows.
void diskused(int64_t bytes);
// Whole transfers of count bytes at byte offset of the swap file, tried a few times.
bool swapwrite(int64_t offset, const uint8_t* bytes, int64_t count);
bool swapread(int64_t offset, uint8_t* bytes, int64_t count);

// Frees the cache buffer that channel 1..3 held a pointer into; false for any other channel.
bool channelunlock(int channel);
// The start of chunk c's bytes for an unlocked channel, its cache buffer then locked to it;
// null when the store cannot give them.
uint8_t* chunkpointer(int channel, int32_t c, bool write);
