#include "core/places.h"

#include <cstdlib>
#include <string>

#include "model/config.h"
#include "pc/dos.h"
#include "pc/user_folders.h"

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
// cannot be made or written.
std::string userfolder(const char* variable, const char* fallback) {
    const char* set = std::getenv(variable);
    std::string base = set && *set == '/' ? std::string(set) : slashed(userhome()) + fallback;
    std::string folder = slashed(base) + "korvante";
    return pc::dos_makedirs(folder) == 0 && pc::dos_writable(folder) ? slashed(folder) : "";
}

// $TMPDIR, else /tmp, when the user may write there; else empty.
std::string tempfolder() {
    const char* set = std::getenv("TMPDIR");
    for (std::string folder : {std::string(set && *set == '/' ? set : ""), std::string("/tmp")})
        if (!folder.empty() && pc::dos_writable(folder)) return slashed(folder);
    return "";
}

// Homedir while it is writable, else the user's folder, else (for a file that lives only while
// the program runs) the temporary folder; Homedir again when there is none (the failure then
// shows where the file was looked for). Started from the desktop, Homedir is the user's music
// folder and the program's own files have no business there.
std::string placefor(const char* variable, const char* fallback, bool temporary, bool fromdesktop) {
    if (!fromdesktop && pc::dos_writable(config.Homedir)) return config.Homedir;
    std::string folder = userfolder(variable, fallback);
    if (folder.empty() && temporary) folder = tempfolder();
    return folder.empty() ? config.Homedir : folder;
}

}  // namespace

void findplaces(bool fromdesktop) {
    // The desktop starts the program in the home folder, where the disk box would be of little use.
    if (fromdesktop) {
        std::string music = pc::user_folder("MUSIC");
        pc::dos_chdir(music.empty() ? userhome() : music);
    }
    config.Homedir = pc::dos_getcwd();
    if (config.Homedir.empty()) {
        config.Homedir = slashed(userhome().empty() ? "/" : userhome());
        pc::dos_chdir(config.Homedir);
    }
    config.SwapFolder = placefor("XDG_CACHE_HOME", ".cache", true, fromdesktop);
    config.SettingsFolder = placefor("XDG_CONFIG_HOME", ".config", false, fromdesktop);
}
