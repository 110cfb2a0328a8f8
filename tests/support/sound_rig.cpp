#include "support/sound_rig.h"
#include "driver/state.h"

#include <cstring>

#include "driver/driver.h"
#include "pc/machine.h"
#include "pc/memory.h"

namespace testsupport {

PortSpy::PortSpy(uint16_t first, uint16_t count) : first_(first), count_(count) {
    for (uint16_t i = 0; i < count; ++i) behind_.push_back(pc::mapped_device(uint16_t(first + i)));
    pc::map_ports(first, count, this);
}

PortSpy::~PortSpy() {
    for (uint16_t i = 0; i < count_; ++i) pc::map_ports(uint16_t(first_ + i), 1, behind_[i]);
}

uint8_t PortSpy::in(uint16_t port) {
    pc::PortDevice* d = behind_[port - first_];
    return d ? d->in(port) : 0xFF;
}

void PortSpy::out(uint16_t port, uint8_t value) {
    writes.push_back({port, value});
    if (pc::PortDevice* d = behind_[port - first_]) d->out(port, value);
}

std::vector<uint8_t> PortSpy::at(uint16_t port) const {
    std::vector<uint8_t> values;
    for (const Write& w : writes)
        if (w.port == port) values.push_back(w.value);
    return values;
}

SoundRig::SoundRig(pc::CardKind card) {
    pc::set_host(&host);
    pc::boot();
    pc::set_audio(&sink);
    pc::insert_card(card);
    resetdriver();
    uint16_t segment = 0;
    pc::dos_allocmem(kDmaBufferBytes / 16, &segment);
    zstate.zbuffer = pc::farptr(segment, 0);
    std::memset(zstate.zbuffer, 0x80, kDmaBufferBytes);
}

SoundRig::~SoundRig() {
    pc::insert_card(pc::CardKind::None);
    pc::set_audio(nullptr);
    pc::set_host(nullptr);
}

void SoundRig::run_ms(int ms) {
    for (int i = 0; i < ms; ++i) pc::wait_step();
}

void SoundRig::run_until_tap(size_t n, int limit_ms) {
    for (int i = 0; i < limit_ms && sink.tap.size() < n; ++i) pc::wait_step();
}

}  // namespace testsupport
