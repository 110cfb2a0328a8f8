#include "core/quit.h"

#include <string>

#include "core/state.h"
#include "model/dialogs.h"
#include "pc/close_request.h"
#include "pc/machine.h"
#include "store/samples.h"

namespace {

// The names fit on one line of the question; the rest are summed up.
constexpr size_t kNamesShown = 56;

std::string unsavednames() {
    std::string names = smpunsaved();
    if (names.size() <= kNamesShown) return names;
    size_t cut = names.rfind(", ", kNamesShown);
    return names.substr(0, cut == std::string::npos ? kNamesShown : cut) + ", ...";
}

bool askunsaved(const std::string& names) { return askyesno("Unsaved: %s. Quit anyway?", names.c_str()) != 0; }

}  // namespace

void takecloserequest() {
    if (!pc::take_window_close()) return;
    if (smpunsaved().empty())
        pc::request_close();
    else
        corestate.closewaiting = true;
}

bool quitasked() {
    if (!corestate.closewaiting) return false;
    corestate.closewaiting = false;
    std::string names = unsavednames();
    // Saved in the meantime: nothing to ask about.
    return names.empty() || askunsaved(names);
}

bool askquit() {
    std::string names = unsavednames();
    if (names.empty()) return askyesno("Are you sure you want to quit?") != 0;
    return askunsaved(names);
}
