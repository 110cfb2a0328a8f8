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

// Free disk bytes on the swap file's drive as DOS reports them; 0 when unknown or past 31 bits.
int32_t vmdiskfree();

// The buffer that now holds swap chunk c, reading it from the file when it is not cached; -1
// when the buffer it needs cannot be written back.
int cacheload(int16_t c);
// A buffer for a chunk that is being created: an empty one, else one given up by eviction; -1
// as cacheload.
int cachetake();
// Writes buffer b back when its chunk is dirty, then empties it. False (said in a message) when
// the swap file takes no more: the buffer then keeps its chunk.
bool cacheflush(int b);
// The swap file reaches to the end of slot s, its bytes reserved on the disk (false when the
// disk has no room) / ends after its highest slot in use.
bool swapextend(uint16_t slot);
void swapshrink();

// Frees the cache buffer that channel 1..3 held a pointer into; false for any other channel.
bool channelunlock(int channel);
// The start of chunk c's bytes for an unlocked channel, its cache buffer then locked to it.
uint8_t* chunkpointer(int channel, int16_t c, bool write);
