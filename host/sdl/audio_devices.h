#pragma once
// The sound devices SDL's audio driver offers, by the names --output and --input take.
#include <string>
#include <vector>

namespace host {

struct AudioDeviceList {
    std::string driver;  // empty: no audio driver started
    std::vector<std::string> outputs, inputs;
};
AudioDeviceList list_audio_devices();

// The list as --list-devices prints it.
std::string device_listing(const AudioDeviceList& list);

}  // namespace host
