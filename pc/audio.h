#pragma once
// What the sound card's sound reaches on the host, and where its input comes from. The host
// implements this; the card calls it as it moves bytes.
#include <cstdint>

#include "pc/audio_devices.h"

namespace pc {

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // True when the host's audio thread pulls the card (pull_card); otherwise the card runs
    // on the clock, caught up at each check point.
    virtual bool pulls() const { return false; }
    // The card begins moving bytes at rate bytes a second (direction 0 play, 1 record), and stops.
    virtual void started(uint32_t rate, int direction) {}
    virtual void stopped() {}
    // Every byte the card took from the DMA buffer or put into it, in order.
    virtual void moved(uint8_t byte) {}
    // What the speaker plays for one byte time while the card runs on the clock.
    virtual void speaker(uint8_t level) {}
    // The card's input signal for one byte time, unsigned 8-bit.
    virtual uint8_t input() { return 0x80; }
    // Whether anything hears the card's sound, and whether a signal reaches its input (a
    // speaker and a microphone plugged in).
    virtual bool has_output() const { return true; }
    virtual bool has_input() { return true; }
    // Plays and records through these devices from now on.
    virtual void use_devices(const AudioDevices& devices) {}
    // The program waits with nothing to do, without the machine lock: a sink may let go of a
    // device that costs while nothing plays, and take it again at the next start.
    virtual void rest() {}
};

// The host's sink; null: the card runs on the clock and its sound goes nowhere.
void set_audio(AudioSink* sink);
AudioSink& audio();

}  // namespace pc
