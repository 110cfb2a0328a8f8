#pragma once
// The store's record: the sample table, the chunk table and the memory figures, which the
// other folders read; only the store writes them.
#include <vector>

#include "store/samples.h"
#include "store/vm.h"

struct StoreState {
    SampleSlot SampleTable[kSlots + 1];
    std::vector<chunk> ChunkTable;
    // Free: what each has free now; Size: all there is on it (the memory's the share of it the
    // store took at the start).
    StoreFigures VmFree, VmSize;
    // Set whenever a chunk is allocated or freed (takememorychanged).
    bool MemoryChanged = false;
};
extern StoreState store;

// The store closed (its EMS, memory and swap file given back) and the record as at start-up;
// the installed listeners stay.
void resetstore();
