#include "core/settings.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/state.h"
#include "driver/zstate.h"
#include "files/samplefiles.h"
#include "files/tempfile.h"
#include "gfx/mouse.h"
#include "gui/buttons.h"
#include "gui/dialogs.h"
#include "pc/dos.h"

namespace {

constexpr uint16_t kFormat = 768;
constexpr uint8_t kExtension = 0xFE;
// The format word, the nine switches from offset 2, the extension mark and fromcursor.
constexpr int kSwitchesAt = 2;
constexpr int kFileBytes = 13;

std::string settingspath() { return (SettingsFolder.empty() ? Homedir : SettingsFolder) + "KORVANTE.SET"; }

// The switches stored at offsets 2..10, in file order; fromcursor follows the extension mark.
template <typename F>
void eachswitch(F f) {
    f(loopplay);
    f(emphasis);
    f(areamirror);
    int16_t passthru = zstate.zpassthru;
    f(passthru);
    zstate.zpassthru = uint8_t(passthru);
    f(debugmode);
    f(scopehold);
    f(digwait);
    f(saveheader);
    f(savepacked);
}

}  // namespace

int writesettings() {
    uint8_t bytes[kFileBytes] = {kFormat & 0xFF, kFormat >> 8};
    int n = kSwitchesAt;
    eachswitch([&](int16_t& s) { bytes[n++] = uint8_t(s & 0xFF); });
    bytes[n++] = kExtension;
    bytes[n++] = uint8_t(fromcursor & 0xFF);
    // The old file stays until the new one is complete: a failed write keeps the saved switches.
    // A FIFO or a device in the settings file's place is never replaced.
    const std::string path = settingspath();
    pc::FileKind kind = pc::dos_facts(path).kind;
    TempFile temp;
    int handle = kind == pc::FileKind::Missing || kind == pc::FileKind::Regular ? createtemp(path, &temp) : -1;
    if (handle >= 0) {
        bool written = pc::dos_write(handle, bytes, kFileBytes) == kFileBytes;
        written = pc::dos_close(handle) == 0 && written;
        temp.renamed = written && pc::dos_rename(temp.path, path) == 0;
        if (temp.renamed) return 0;
    }
    msgbox("File error while saving settings.");
    return 1;
}

int readsettings() {
    // Only a regular file is read: a FIFO or a device put there must not hold the start-up.
    std::string path = settingspath();
    if (int refused = readrefusal(path.c_str()); refused < -2) loadreport(refused, path.c_str());
    int handle = pc::dos_open(path, pc::OpenMode::Read);
    std::FILE* f = handle < 0 ? nullptr : ::fdopen(handle, "rb");
    if (!f) return 1;
    int lo = std::fgetc(f);
    int hi = std::fgetc(f);
    if (lo == EOF || hi == EOF || (lo | hi << 8) != kFormat) {
        msgbox("Illegal settings file.");
    } else {
        // A shorter file (an older one, or one cut off) leaves the switches it does not reach
        // as they were, rather than turning them on.
        auto readswitch = [f](int16_t& s) {
            int b = std::fgetc(f);
            if (b != EOF) s = int16_t(b);
        };
        eachswitch(readswitch);
        if (std::fgetc(f) != EOF) readswitch(fromcursor);
    }
    std::fclose(f);
    buttonsync();
    pointerhide();
    buttondraw(-1);
    pointershow();
    return 0;
}
