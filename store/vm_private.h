#pragma once
// What the parts of the virtual memory manager share: the EMS handle, the swap file, and the
// cache of swap-file chunks in conventional memory.
#include <cstdint>
#include <string>

struct VmState {
    bool Ems = false;          // /E: chunks go to EMS pages first
    bool EmsTaken = false;     // the handle below holds pages
    uint16_t EmsHandle = 0;
    bool CacheTaken = false;   // the four buffers are allocated
    uint16_t CacheSegment[4] = {};
    int SwapHandle = -1;
    std::string SwapPath;
};
extern VmState Vm;

// Free disk bytes on the home drive as DOS reports them; 0 when unknown or past 31 bits.
int32_t vmdiskfree();

// The buffer that now holds swap chunk c, reading it from the file when it is not cached.
int cacheload(int16_t c);
// A buffer for a chunk that is being created: an empty one, else one given up by eviction.
int cachetake();
// Writes buffer b back when its chunk is dirty, then empties it.
void cacheflush(int b);
// The swap file reaches to the end of slot s / ends after its highest slot in use.
void swapextend(uint16_t slot);
void swapshrink();

// Frees the cache buffer that channel 1..3 held a pointer into; false for any other channel.
bool channelunlock(int channel);
// The start of chunk c's bytes for an unlocked channel, its cache buffer then locked to it.
uint8_t* chunkpointer(int channel, int16_t c, bool write);
