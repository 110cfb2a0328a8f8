#pragma once
// The virtual memory manager: every sample byte lives in a 16,384-byte chunk, in an EMS page
// or in a slot of the swap file korvante.tmp, reached only through chunkaccess.
#include <cstdint>
#include <string>


constexpr int32_t kChunkBytes = 16384;
constexpr int kChunks = 1024;
constexpr int kEmsPages = 1024;
constexpr int kSwapSlots = 2048;
constexpr int kCacheBuffers = 4;
constexpr uint8_t kSilence = 128;

enum : uint8_t { kWhereFree = 0, kWhereEms = 2, kWhereSwap = 3 };
enum : uint8_t { kChunkDirty = 1 };

struct chunk {
    uint8_t Where;
    uint8_t Flags;
    uint16_t Segm;
    int16_t Next;
    int16_t Prev;
};

struct CacheBuffer {
    uint8_t* Data;  // 16384 bytes of conventional memory
    int16_t Chunk;
    int8_t Uses;
    uint8_t Lock;
};

extern chunk ChunkTable[kChunks];
extern uint8_t EmsPageMap[kEmsPages];
extern uint8_t SwapSlotMap[kSwapSlots];
extern CacheBuffer DiskCache[kCacheBuffers];

// Free-space figures (bytes), current and as they were at the end of vminit.
struct FreeSpace {
    int32_t Ems, Disk, Total;
};
extern FreeSpace VmFree, VmFreeInitial;
// Set whenever a chunk is allocated or freed; the main loop refreshes the figures.
extern bool MemoryChanged;

// The caller's write flag travels as 128 added to the sample number.
constexpr int kWrite = 128;

int vminit(bool ems);
void vmdone();
// Whether path reaches the swap file in use, which is never read as a sample.
bool isswapfile(const std::string& path);
int32_t vmfreespace();
int16_t chunkalloc();
int16_t chunkfree(int16_t c);

// Plain form: pointer and the bytes left in the chunk (remaining), or null.
uint8_t* chunkaccess(int channel, int sample, int32_t position, int32_t* remaining);
// With offset: also position mod 16384.
uint8_t* chunkaccess(int channel, int sample, int32_t position, int32_t* remaining, int32_t* offset);
// Window form, always for writing: indices back..forward around the pointer are in the chunk.
uint8_t* chunkwindow(int channel, int sample, int32_t position, int32_t* back, int32_t* forward);

void vmtrim(int sample);
void vmtrimcurrent();

// The Debug panel's cache line: "chnk: use:" and Chunk, Uses and Lock of each cache buffer.
std::string chunkdebug();
