#include "edit/state.h"

#include "edit/history.h"
#include "edit/programrand.h"

EditState editstate;

void resetedit() {
    historyclear();
    editstate = EditState{};
    RandNext = 1;
}
