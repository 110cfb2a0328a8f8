#pragma once
// The host's sound devices the user chose, by the names the host lists them under.
#include <optional>
#include <string>

namespace pc {

// An empty name is the host's default device.
struct AudioDevices {
    std::string output, input;
    bool operator==(const AudioDevices&) const = default;
};

// What the command line named for this run (the entry point sets it); a device it did not
// name is nullopt.
struct NamedDevices {
    std::optional<std::string> output, input;
};
void name_devices(const NamedDevices& named);
const NamedDevices& named_devices();

}  // namespace pc
