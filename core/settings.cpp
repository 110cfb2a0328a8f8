#include "core/settings.h"

#include <cstdint>
#include <cstdio>

#include "core/state.h"
#include "driver/zstate.h"
#include "gfx/mouse.h"
#include "gui/buttons.h"
#include "files/samplefiles.h"
#include "gui/dialogs.h"
#include "pc/dos.h"

namespace {

constexpr uint16_t kFormat = 768;
constexpr uint8_t kExtension = 0xFE;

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
    // A FIFO or a device in the settings file's place would hold the program or take the bytes.
    pc::FileKind kind = pc::dos_facts(settingspath()).kind;
    std::FILE* f = kind == pc::FileKind::Missing || kind == pc::FileKind::Regular ? std::fopen(settingspath().c_str(), "wb")
                                                                                  : nullptr;
    if (!f) {
        msgbox("File error while saving settings.");
        return 1;
    }
    std::fputc(kFormat & 0xFF, f);
    std::fputc(kFormat >> 8, f);
    eachswitch([f](int16_t& s) { std::fputc(s & 0xFF, f); });
    std::fputc(kExtension, f);
    std::fputc(fromcursor & 0xFF, f);
    // A write that did not reach the file is not a saved setting.
    bool failed = std::ferror(f) != 0;
    if (std::fclose(f) != 0 || failed) {
        msgbox("File error while saving settings.");
        return 1;
    }
    return 0;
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
        // A byte missing at the end reads as -1 and is kept, so that switch counts as on.
        eachswitch([f](int16_t& s) { s = int16_t(std::fgetc(f)); });
        if (std::fgetc(f) != EOF) fromcursor = int16_t(std::fgetc(f));
    }
    std::fclose(f);
    buttonsync();
    pointerhide();
    buttondraw(-1);
    pointershow();
    return 0;
}
