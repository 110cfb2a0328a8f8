#pragma once
// The virtual memory manager: every sample byte lives in a 16,384-byte chunk, in an EMS page,
// in a slot of the machine's own memory while the samples fit it, or in a slot of the swap file
// korvante.tmp (korvante-2.tmp and on for further copies that run at the same time), reached
// only through chunkaccess (or, for whole blocks, vmput and vmget). The chunk table, the memory
// and the swap file grow as samples need them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int32_t kChunkBytes = 16384;
constexpr int kEmsPages = 1024;
constexpr int kCacheBuffers = 4;
constexpr uint8_t kSilence = 128;
// A sample's Size is signed 32-bit: its last byte is at most one before this.
constexpr int32_t kMaxSampleBytes = INT32_MAX;

enum : uint8_t { kWhereFree = 0, kWhereEms = 2, kWhereSwap = 3, kWhereMemory = 4 };
// Blank: a swap chunk whose slot was never written; it reads as silence.
enum : uint8_t { kChunkDirty = 1, kChunkBlank = 2 };

struct chunk {
    uint8_t Where = kWhereFree;
    uint8_t Flags = 0;
    int32_t Segm = 0;   // the EMS page or the swap slot
    int32_t Next = -1;  // the next chunk of the same sample
    int32_t Prev = -1;  // shown by the Debug panel only
    int32_t Index = 0;  // where the chunk stands in its sample's Chunks
    // The sample and the undo steps that hold the chunk: one that more than one holds is
    // copied for the holder that writes it, so the others keep the bytes they had.
    int32_t Holders = 1;
};

struct CacheBuffer {
    uint8_t* Data = nullptr;  // 16384 bytes of conventional memory
    int32_t Chunk = -1;
    int8_t Uses = 0;
    uint8_t Lock = 0;
};

// The Memory panel's figures (bytes) for the disk that holds the swap file, for EMS and for the
// machine's memory; Total is all three, everywhere a chunk can go.
struct StoreFigures {
    int64_t Ems = 0, Disk = 0, Memory = 0, Total = 0;
};
// Whether a chunk was allocated or freed since the last call: the main loop then refreshes the
// figures.
bool takememorychanged();

// A new swap chunk needs more than this many bytes free on the disk.
constexpr int64_t kMinSwapFree = 65535;

// Whether the caller reaches a sample's bytes to change them: writing marks the chunk for the
// swap file and gives the sample its own copy of a chunk an undo step holds too. Filling (for
// the span form) is writing every byte from position to last before any is read back there:
// a chunk in that range that an undo step holds is replaced without its bytes, where the new
// one lies in the span; the caller reads the old bytes through a span for reading taken first.
// For the plain form, filling from a chunk's first byte is writing the whole chunk before any
// of it is read back: a chunk grown for it comes without silence, one an undo step holds is
// replaced without its bytes where the new one is in memory.
enum class Access { Read, Write, Fill };

// How starting the store went, and what start-up says when it failed.
enum class VmStart { Ready, NoEms, NoSwapFile, NoCacheMemory };
VmStart vminit(bool ems);
const char* vmstartfault(VmStart start);
void vmdone();
// Whether path reaches the swap file in use, which is never read as a sample.
bool isswapfile(const std::string& path);
// Whether name is one a copy of the program gives its swap file: korvante.tmp, korvante-2.tmp...
bool isswapname(const std::string& name);
// Asks the disk again (and the machine's memory, unless it did a moment ago) and updates every
// figure; returns the free total.
int64_t vmfreespace();
// The bytes chunks can still take: free EMS and memory, and the disk's free bytes beyond the
// reserve.
int64_t vmusable();
// The bytes of the chunks that only the undo history holds (no sample does).
int64_t vmkeptbytes();
int32_t chunkalloc();
int32_t chunkfree(int32_t c);
// Runs first once, before the store next takes new chunks, and then forgets it (null: forgets
// the one set): the undo history gives back the chunks of steps that a change taking chunks
// is about to drop, so that the change can have them.
void vmbeforenewchunks(void (*first)());

// Plain form, for reading unless told to write: pointer and the bytes left in the chunk
// (remaining), or null.
uint8_t* chunkaccess(int channel, int sample, int32_t position, int32_t* remaining, Access access = Access::Read);
// With offset: also position mod 16384.
uint8_t* chunkaccess(int channel, int sample, int32_t position, int32_t* remaining, int32_t* offset,
                     Access access = Access::Read);
// Window form, always for writing: indices back..forward around the pointer are in the chunk.
uint8_t* chunkwindow(int channel, int sample, int32_t position, int32_t* back, int32_t* forward);
// Span form, for the effect walks, for writing or for reading only: as the window form, but a
// chunk in memory, or a swap chunk outside the cache, is reached in place, with the sample's
// chunks around it that follow it in memory or in the swap file (within its group of
// kSpanChunks and, written, on the way from position to last, the walk's end): back and
// forward then reach over them all. Channel kInPlaceOnly holds no pointer: it gives a span in
// place or null, and leaves every channel's pointer as it was.
constexpr size_t kSpanChunks = 64;
constexpr int kInPlaceOnly = 0;
uint8_t* chunkspan(int channel, int sample, int32_t position, int32_t last, int32_t* back, int32_t* forward,
                   Access access = Access::Read);

// Whole blocks between memory and a sample, from position on, growing the sample as reaching
// does; whole swap chunks go straight to and from the swap file, past the cache. Both return
// the bytes moved: fewer than n when the store ran out.
int32_t vmput(int sample, int32_t position, const uint8_t* bytes, int32_t n);
int32_t vmget(int sample, int32_t position, uint8_t* bytes, int32_t n);

// How often the sample's bytes have been reached for writing: a change that did not reach
// them left them as they were.
uint64_t samplewrites(int sample);

// Whole blocks between an open file, at its position, and a sample from position on, each
// byte copied once: up to n bytes read into the sample (growing it), or written from it. Both
// return the bytes moved: fewer at the file's end or when the store ran out; -1 when the file
// failed before any.
int32_t vmread(int sample, int32_t position, int handle, int32_t n);
int32_t vmwrite(int sample, int32_t position, int handle, int32_t n);

// Up to n bytes made straight into a sample from position on, growing it as reaching does:
// fill(bytes, count) writes count bytes at bytes, a run of the sample's own memory (or a
// buffer on the way to the swap file), and returns how many it wrote, fewer when what they
// come from has ended. Returns the bytes made: fewer at that end or when the store ran out.
using BlockFiller = std::function<int32_t(uint8_t* bytes, int32_t count)>;
int32_t vmfill(int sample, int32_t position, int32_t n, const BlockFiller& fill);
// Up to n bytes of a sample from position on, handed to take a run at a time where they lie
// (the swap chunks' through a buffer); take(bytes, count) returns false to stop. Returns the
// bytes take was given and took: fewer when the store ran out or take stopped.
using BlockTaker = std::function<bool(const uint8_t* bytes, int32_t count)>;
int32_t vmeach(int sample, int32_t position, int32_t n, const BlockTaker& take);

// Grows the sample's chunks to reach position last for a caller that writes every byte of
// the new ones before any is read: they are not given silence first (a new swap chunk reads
// as silence all the same). False when memory ran out; what was grown stays for the trim.
bool vmgrowblank(int sample, int32_t last);

void vmtrim(int sample);
void vmtrimcurrent();

// The Debug panel's cache line: "chnk: use:" and Chunk, Uses and Lock of each cache buffer.
std::string chunkdebug();
