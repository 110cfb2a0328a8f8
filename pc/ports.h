#pragma once
// I/O ports. Devices map the ports they decode; unmapped ports read 0xFF and ignore writes.
#include <cstdint>

namespace pc {

class PortDevice {
public:
    virtual ~PortDevice() = default;
    virtual uint8_t in(uint16_t port) = 0;
    virtual void out(uint16_t port, uint8_t value) = 0;
};

void map_ports(uint16_t first, uint16_t count, PortDevice* device);
void unmap_ports(uint16_t first, uint16_t count);
// The device decoding a port, or null (tests put watchers in front of devices).
PortDevice* mapped_device(uint16_t port);

uint8_t inp(uint16_t port);
void outp(uint16_t port, uint8_t value);

}  // namespace pc
