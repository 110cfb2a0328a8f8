#pragma once
// The SoundBlaster's DSP at ports 220h..22Fh on interrupt 7: reset (base + 6) answered with
// 0xAA, read data (base + 0x0A), command/data with its busy bit (base + 0x0C), and the
// data-waiting bit (base + 0x0E). Commands: 0x40 time constant, 0x14/0x24 single-cycle
// output/input of length + 1 bytes through DMA channel 1 at 1,000,000 / (256 - TC) bytes a
// second with an interrupt at the block's end, 0xD0 halt, 0xD1/0xD3 speaker on/off.
#include "pc/sound_card.h"

namespace pc {

class SoundBlaster final : public SoundCard {
public:
    // The handler re-arms the next block a little after the end of the last; the DSP keeps
    // the stream going that long (and counts it into the new block) so that the sound has no
    // gap, and stops only when no command comes.
    static constexpr uint32_t kRearmGrace = 2048;

    SoundBlaster();
    ~SoundBlaster() override;
    uint8_t in(uint16_t port) override;
    void out(uint16_t port, uint8_t value) override;

private:
    enum class State { Idle, Block, Grace };
    uint8_t tick() override;
    void command(uint8_t byte);
    void start_block(int direction, uint32_t length);
    void reset();

    uint8_t reset_line_ = 0;
    bool data_waiting_ = false;
    uint8_t data_ = 0xFF;
    uint8_t pending_ = 0;  // command waiting for its arguments
    uint8_t args_[2] = {};
    int args_have_ = 0;
    uint8_t time_constant_ = 0;
    bool speaker_on_ = false;
    int direction_ = 0;
    State state_ = State::Idle;
    uint32_t block_left_ = 0;
    uint32_t overrun_ = 0;  // byte times since the block ended
};

}  // namespace pc
