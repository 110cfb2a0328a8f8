#include "edit/editing.h"

#include "edit/area.h"
#include "edit/clipboard.h"
#include "edit/effects.h"
#include "edit/mix.h"
#include "model/app.h"
#include "model/dialogs.h"
#include "store/samples.h"
#include "store/vm.h"

namespace {

bool isedit(int16_t id) { return (id >= kCut && id <= kDuplicate) || id == kFixArea || iseffect(id); }

// false when the command may not run here (reported).
bool allowed(int16_t id) {
    int sample = app.WindowSample[app.ActiveWindow];
    if (sample == kClipboard && id != kSaveArea && id != kDuplicate) {
        msgbox("This command can not\nbe used while in clipboard.");
        return false;
    }
    if (sample == kNoSample) {
        msgbox("Can't modify an empty sample.");
        return false;
    }
    app.InfoDirty = 1;
    return true;
}

// false when the command stopped on an error.
bool run(int16_t id) {
    switch (id) {
    case kCut:
    case kCopy:
    case kDuplicate: return copyarea(id);
    case kPaste:
    case kPasteZero: return pastebytes(id);
    case kMix: return mix(kMix) == 0;
    case kZero: return zeroarea();
    case kSaveArea: return writearea();
    case kRemove: return removearea();
    case kFixArea: return fixarea();
    default: return true;
    }
}

}  // namespace

int editcommand(int16_t id) {
    if (!isedit(id)) return -1;
    if (!allowed(id)) return 0;
    // The effects end with their own trim.
    if (iseffect(id)) return effectcommand(id);
    if (run(id)) vmtrimcurrent();
    return 0;
}
