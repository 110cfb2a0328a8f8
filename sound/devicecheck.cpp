#include "sound/devicecheck.h"

#include "gui/dialogs.h"
#include "pc/card.h"

namespace {
bool saidnooutput = false;
}  // namespace

void playdevicecheck() {
    if (saidnooutput || pc::card_output_heard()) return;
    saidnooutput = true;
    msgbox("No sound output device: playing silently.");
}

bool inputdevicecheck() {
    if (pc::card_input_connected()) return true;
    msgbox("No sound input device.");
    return false;
}
