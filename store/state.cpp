/*
 * Defines and resets the store's shared record.
 */
#include "store/state.h"

#include "store/vm.h"
#include "store/vm_private.h"

StoreState store;

// vmdone goes first, while Vm still holds the handles it frees.
void resetstore() {
    vmdone();
    store = StoreState{};
    Vm = VmState{};
}
