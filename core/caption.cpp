#include "core/caption.h"

#include "core/options.h"
#include "model/app.h"
#include "store/samples.h"
#include "store/state.h"

std::string windowcaption() {
    std::string caption = kTitle;
    const int16_t s = app.WindowSample[app.ActiveWindow];
    if (s == kNoSample) return caption;
    const SampleSlot& slot = store.SampleTable[s];
    if (!slot.FileName.empty()) caption += " - " + slot.FileName.substr(slot.FileName.rfind('/') + 1);
    if (slot.Modified) caption += " *";
    return caption;
}
