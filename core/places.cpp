#include "core/places.h"

#include <cstdlib>
#include <string>

#include "core/state.h"
#include "pc/dos.h"

namespace {

std::string slashed(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string userhome() {
    const char* home = std::getenv("HOME");
    return home && *home == '/' ? home : pc::dos_homedir();
}

// The program's own folder in $variable, or in fallback under the user's home; empty when it
// cannot be made.
std::string userfolder(const char* variable, const char* fallback) {
    const char* set = std::getenv(variable);
    std::string base = set && *set == '/' ? std::string(set) : slashed(userhome()) + fallback;
    std::string folder = slashed(base) + "korvante";
    return pc::dos_makedirs(folder) == 0 ? slashed(folder) : "";
}

// Homedir while it is writable, else the user's folder; Homedir again when that cannot be made
// (the failure then shows where the file was looked for).
std::string placefor(const char* variable, const char* fallback) {
    if (pc::dos_writable(Homedir)) return Homedir;
    std::string folder = userfolder(variable, fallback);
    return folder.empty() ? Homedir : folder;
}

}  // namespace

void findplaces() {
    Homedir = pc::dos_getcwd();
    if (Homedir.empty()) {
        Homedir = slashed(userhome().empty() ? "/" : userhome());
        pc::dos_chdir(Homedir);
    }
    SwapFolder = placefor("XDG_CACHE_HOME", ".cache");
    SettingsFolder = placefor("XDG_CONFIG_HOME", ".config");
}
