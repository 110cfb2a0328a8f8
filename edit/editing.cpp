#include "edit/editing.h"

#include "edit/area.h"
#include "edit/clipboard.h"
#include "edit/editchange.h"
#include "edit/effects.h"
#include "edit/history.h"
#include "edit/mix.h"
#include "model/app.h"
#include "model/commands.h"
#include "model/dialogs.h"
#include "store/samples.h"
#include "store/vm.h"

namespace {

bool isedit(int16_t id) { return (id >= kCmdCut && id <= kCmdDuplicate) || id == kCmdFixArea || iseffect(id); }

// false when the command may not run here (reported).
bool allowed(int16_t id) {
    int sample = app.WindowSample[app.ActiveWindow];
    if (sample == kClipboard && id != kCmdSaveArea && id != kCmdDuplicate) {
        msgbox("This command can not\nbe used while in clipboard.");
        return false;
    }
    if (sample == kNoSample) {
        msgbox("Can't modify an empty sample.");
        return false;
    }
    requestinfo(kInfoTitles);
    return true;
}

// false when the command stopped on an error.
bool run(int16_t id) {
    switch (id) {
    case kCmdCut:
    case kCmdCopy:
    case kCmdDuplicate: return copyarea(id);
    case kCmdPaste:
    case kCmdPasteZero: return pastebytes(id);
    case kCmdMix: return mix(kCmdMix) == 0;
    case kCmdZero: return zeroarea();
    case kCmdSaveArea: return writearea();
    case kCmdRemoveArea: return removearea();
    case kCmdFixArea: return fixarea();
    default: return true;
    }
}

}  // namespace

int editcommand(int16_t id) {
    if (!isedit(id)) return -1;
    if (!allowed(id)) return 0;
    editchangebegin(id);
    // The effects end with their own trim.
    if (iseffect(id))
        effectcommand(id);
    else if (run(id))
        vmtrimcurrent();
    changeend();
    return 0;
}
