#include "sound/devicecheck.h"

#include "model/dialogs.h"
#include "pc/card.h"
#include "sound/state.h"

void playdevicecheck() {
    if (soundstate.saidnooutput || pc::card_output_heard()) return;
    soundstate.saidnooutput = true;
    msgbox("No sound output device: playing silently.");
}

bool inputdevicecheck() {
    if (pc::card_input_connected()) return true;
    msgbox("No sound input device.");
    return false;
}
