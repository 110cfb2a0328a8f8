#include "pc/audio_devices.h"

namespace pc {
namespace {
NamedDevices named;
}  // namespace

void name_devices(const NamedDevices& n) { named = n; }
const NamedDevices& named_devices() { return named; }

}  // namespace pc
