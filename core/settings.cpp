#include "core/settings.h"

#include <cstdint>
#include <optional>
#include <string>

#include "driver/driver.h"
#include "files/samplefiles.h"
#include "files/savefile.h"
#include "gfx/mouse.h"
#include "gui/buttons.h"
#include "model/config.h"
#include "model/dialogs.h"
#include "pc/dos.h"

namespace {

constexpr uint16_t kFormat = 768;
constexpr uint8_t kExtension = 0xFE;
// The format word, the nine switches from offset 2, the extension mark and fromcursor.
constexpr int kSwitchesAt = 2;
constexpr int kFileBytes = 13;

std::string settingspath() { return settingsfolder() + "KORVANTE.SET"; }

// The switches stored at offsets 2..10, in file order; fromcursor follows the extension mark.
template <typename F>
void eachswitch(F f) {
    f(switches.loopplay);
    f(switches.emphasis);
    f(switches.areamirror);
    int16_t passthru = zstate.zpassthru;
    f(passthru);
    zsetpassthru(uint8_t(passthru));
    f(switches.debugmode);
    f(switches.scopehold);
    f(switches.digwait);
    f(switches.saveheader);
    f(switches.savepacked);
}

}  // namespace

std::string settingsfolder() { return config.SettingsFolder.empty() ? config.Homedir : config.SettingsFolder; }

SettingsWrite writesettings() {
    uint8_t bytes[kFileBytes] = {kFormat & 0xFF, kFormat >> 8};
    int n = kSwitchesAt;
    eachswitch([&](int16_t& s) { bytes[n++] = uint8_t(s & 0xFF); });
    bytes[n++] = kExtension;
    bytes[n++] = uint8_t(switches.fromcursor & 0xFF);
    // Saved as a sample file is (files/savefile.h): a failed write keeps the saved switches, and a
    // link, a hard link, the mode and the owner stay. A FIFO or a device in the settings file's
    // place is never written.
    const std::string path = settingspath();
    SaveFile file;
    SaveStart start = savestart(path, &file);
    if (start == SaveStart::Loop) {
        saylinkloop(path);
        return SettingsWrite::Failed;
    }
    if (start == SaveStart::NoRoom) return SettingsWrite::Failed;
    if (start == SaveStart::Ready && pc::dos_write(file.handle, bytes, kFileBytes) == kFileBytes &&
        savefinish(file) == SaveEnd::Done)
        return SettingsWrite::Written;
    msgbox("File error while saving settings.");
    return SettingsWrite::Failed;
}

SettingsRead readsettings() {
    // Only a regular file is read: a FIFO or a device put there must not hold the start-up.
    std::string path = settingspath();
    if (std::optional<Load> refused = readrefusal(path.c_str()); refused && *refused != Load::NotFound)
        loadreport(*refused, path.c_str());
    int handle = pc::dos_open(path, pc::OpenMode::Read);
    if (handle < 0) return SettingsRead::NoFile;
    uint8_t bytes[kFileBytes] = {};
    long got = pc::dos_read(handle, bytes, kFileBytes);
    pc::dos_close(handle);
    if (got < kSwitchesAt || (bytes[0] | bytes[1] << 8) != kFormat) {
        msgbox("Illegal settings file.");
    } else {
        // A shorter file (an older one, or one cut off) leaves the switches it does not reach
        // as they were, rather than turning them on.
        int n = kSwitchesAt;
        eachswitch([&](int16_t& s) {
            if (n < got) s = bytes[n];
            ++n;
        });
        // The extension mark, then fromcursor.
        if (n + 1 < got) switches.fromcursor = bytes[n + 1];
    }
    buttonsync();
    pointerhide();
    buttondraw(-1);
    pointershow();
    return SettingsRead::Read;
}
