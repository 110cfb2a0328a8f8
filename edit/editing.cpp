#include "edit/editing.h"

#include "core/state.h"
#include "edit/area.h"
#include "edit/clipboard.h"
#include "edit/editchange.h"
#include "edit/effects.h"
#include "edit/history.h"
#include "edit/mix.h"
#include "gui/dialogs.h"
#include "store/samples.h"
#include "store/vm.h"

namespace {

bool isedit(int16_t id) { return (id >= kCut && id <= kDuplicate) || id == kFixArea || iseffect(id); }

// false when the command may not run here (reported).
bool allowed(int16_t id) {
    int sample = WindowSample[ActiveWindow];
    if (sample == kClipboard && id != kSaveArea && id != kDuplicate) {
        msgbox("This command can not\nbe used while in clipboard.");
        return false;
    }
    if (sample == kNoSample) {
        msgbox("Can't modify an empty sample.");
        return false;
    }
    InfoDirty = 1;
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
    editchangebegin(id);
    // The effects end with their own trim.
    if (iseffect(id)) effectcommand(id);
    else if (run(id)) vmtrimcurrent();
    changeend();
    return 0;
}
