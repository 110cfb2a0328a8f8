#pragma once
// The Covox Sound Master II at 220h on interrupt 7: counter 2 of its 8254 (data base + 0x0A,
// control base + 0x0B) clocked at 7,100,000 Hz paces DMA channel 1 at 7,100,000 / divisor
// bytes a second; base + 0x0C acknowledges its interrupt (raised at each terminal count of
// the channel); base + 0x0D is the direction (0 play, 1 record). Writing the direction stops
// the counter until it is programmed again.
#include "pc/sound_card.h"

namespace pc {

class Covox final : public SoundCard {
public:
    static constexpr uint32_t kTimerHz = 7100000;

    Covox();
    ~Covox() override;
    uint8_t in(uint16_t port) override;
    void out(uint16_t port, uint8_t value) override;

private:
    uint8_t tick() override;

    int direction_ = 0;
    bool want_high_ = false;  // the counter's next data byte is the divisor's high byte
    uint16_t divisor_ = 0;
};

}  // namespace pc
