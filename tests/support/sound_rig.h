#pragma once
// A virtual PC with a sound card on the headless clock, for tests of the devices, the driver
// and the mixer: what the card moved (the tap) and what its ports were told.
#include <cstdint>
#include <utility>
#include <vector>

#include "host/headless/headless_host.h"
#include "pc/audio.h"
#include "pc/card.h"
#include "pc/ports.h"

namespace testsupport {

// Records the bytes the card moves and what its speaker plays.
class TapSink final : public pc::AudioSink {
public:
    bool pulls() const override { return pulling; }
    void started(uint32_t rate, int direction) override { starts.push_back({rate, direction}); }
    void stopped() override { ++stops; }
    void moved(uint8_t byte) override { tap.push_back(byte); }
    void speaker(uint8_t level) override { heard.push_back(level); }
    uint8_t input() override { return next_input++; }

    std::vector<uint8_t> tap, heard;
    std::vector<std::pair<uint32_t, int>> starts;
    int stops = 0;
    uint8_t next_input = 0;  // the input signal counts up
    bool pulling = false;    // stands for a host device that pulls the card (pc::pull_card)
};

// Sits in front of the devices at a range of ports and writes down every write to them.
class PortSpy final : public pc::PortDevice {
public:
    struct Write {
        uint16_t port;
        uint8_t value;
    };
    PortSpy(uint16_t first, uint16_t count);
    ~PortSpy() override;
    uint8_t in(uint16_t port) override;
    void out(uint16_t port, uint8_t value) override;
    // The values written to one port, in order.
    std::vector<uint8_t> at(uint16_t port) const;

    std::vector<Write> writes;

private:
    uint16_t first_, count_;
    std::vector<pc::PortDevice*> behind_;
};

// Boots the PC on a headless host with the card in the slot and the sink attached; the
// driver's state back to its start values and a DMA ring of 0x80 from DOS.
class SoundRig {
public:
    explicit SoundRig(pc::CardKind card);
    ~SoundRig();
    // Lets virtual time pass in idle steps of a millisecond.
    void run_ms(int ms);
    // Idle steps until the tap holds at least n bytes (at most limit_ms of them).
    void run_until_tap(size_t n, int limit_ms = 600000);

    host::HeadlessHost host;
    TapSink sink;
};

}  // namespace testsupport
