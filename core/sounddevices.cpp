#include "core/sounddevices.h"

#include <optional>
#include <string>
#include <utility>

#include "core/settings.h"
#include "files/samplefiles.h"
#include "files/savefile.h"
#include "model/dialogs.h"
#include "pc/audio.h"
#include "pc/dos.h"

namespace {

const char* const kOutput = "output=";
const char* const kInput = "input=";
// Far more than two device names: a larger file is not this program's.
constexpr unsigned long kMostBytes = 8192;

std::string devicespath() { return settingsfolder() + "KORVANTE.DEV"; }

// Only a regular file is read, as the settings file is.
pc::AudioDevices readkept() {
    const std::string path = devicespath();
    if (std::optional<Load> refused = readrefusal(path.c_str())) {
        if (*refused != Load::NotFound) loadreport(*refused, path.c_str());
        return {};
    }
    int handle = pc::dos_open(path, pc::OpenMode::Read);
    if (handle < 0) return {};
    std::string text(kMostBytes, '\0');
    long got = pc::dos_read(handle, text.data(), kMostBytes);
    pc::dos_close(handle);
    text.resize(got > 0 ? size_t(got) : 0);
    return parsedevices(text);
}

// Saved as the settings file is: a failed write keeps the old file.
void keep(const pc::AudioDevices& devices) {
    const std::string path = devicespath(), text = devicestext(devices);
    SaveFile file;
    if (savestart(path, &file) == SaveStart::Ready &&
        pc::dos_write(file.handle, text.data(), text.size()) == long(text.size()) && savefinish(file) == SaveEnd::Done)
        return;
    msgbox("File error while saving the sound devices to %s.", path.c_str());
}

}  // namespace

std::string devicestext(const pc::AudioDevices& devices) {
    return kOutput + devices.output + "\n" + kInput + devices.input + "\n";
}

pc::AudioDevices parsedevices(const std::string& text) {
    pc::AudioDevices devices;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (auto [key, name] : {std::pair{kOutput, &devices.output}, std::pair{kInput, &devices.input}})
            if (line.rfind(key, 0) == 0) *name = line.substr(std::char_traits<char>::length(key));
    }
    return devices;
}

void choosesounddevices() {
    const pc::AudioDevices kept = readkept();
    pc::AudioDevices chosen = kept;
    const pc::NamedDevices& named = pc::named_devices();
    if (named.output) chosen.output = *named.output;
    if (named.input) chosen.input = *named.input;
    if (!(chosen == kept)) keep(chosen);
    pc::audio().use_devices(chosen);
}
