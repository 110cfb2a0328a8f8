#include "store/state.h"

#include "store/samples.h"
#include "store/vm.h"
#include "store/vm_private.h"

void resetstore() {
    vmdone();
    for (SampleSlot& s : SampleTable) s = SampleSlot{};
    ChunkTable.clear();
    VmFree = VmSize = StoreFigures{};
    MemoryChanged = false;
    Vm = VmState{};
}
