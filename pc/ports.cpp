#include "pc/ports.h"

#include <array>

#include "pc/interrupts.h"

namespace pc {
namespace {
std::array<PortDevice*, 0x10000> devices{};
}

void map_ports(uint16_t first, uint16_t count, PortDevice* device) {
    for (uint32_t p = first; p < uint32_t(first) + count && p < 0x10000; ++p) devices[p] = device;
}

void unmap_ports(uint16_t first, uint16_t count) { map_ports(first, count, nullptr); }

PortDevice* mapped_device(uint16_t port) { return devices[port]; }

uint8_t inp(uint16_t port) {
    PortDevice* d = devices[port];
    uint8_t v = d ? d->in(port) : 0xFF;
    checkpoint();
    return v;
}

void outp(uint16_t port, uint8_t value) {
    if (PortDevice* d = devices[port]) d->out(port, value);
    checkpoint();
}

}  // namespace pc
