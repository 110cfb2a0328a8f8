#pragma once
// The interactive host's sound: an SDL output device whose callback pulls the card, so the
// ring plays on while the main thread works. Without a device the card runs on the clock and
// its sound is dropped. A device streams silence while the card is still, which wakes the
// program and the sound server hundreds of times a second: it is closed when the program
// halts the card (or soon after the card ran out), and the next start opens a fresh one. While
// the card records, an SDL capture device feeds its input; without one the input is silence.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "pc/audio.h"

struct _SDL_AudioStream;

namespace host {

class SdlAudio final : public pc::AudioSink {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool pulls() const override { return device_ != 0; }
    void started(uint32_t rate, int direction) override;
    void stopped() override;
    uint8_t input() override;
    bool has_output() const override { return heard_; }
    // Asks SDL whether any capture device exists.
    bool has_input() override;
    void use_devices(const pc::AudioDevices& devices) override;
    void rest() override;

private:
    void open_output();
    void close_output();
    static void callback(void* self, uint8_t* out, int len);
    void fill(int16_t* out, int frames);
    static void capture_callback(void* self, uint8_t* in, int len);
    void open_capture(uint32_t rate);
    void close_capture();
    void take_captured();

    pc::AudioDevices devices_;  // SDL's defaults until others are chosen
    uint32_t device_ = 0;
    bool heard_ = false;  // the output device opened when last asked: the card is heard
    bool said_no_output_ = false;
    bool halted_ = false;                // the program stopped the card; it did not run out
    std::atomic<bool> closing_ = false;  // the main thread closes the output device
    uint64_t stopped_us_ = 0;            // the host clock when the card last stopped
    int device_rate_ = 0;
    uint32_t rate_ = 0;
    _SDL_AudioStream* stream_ = nullptr;  // the card's bytes to the device's format
    std::vector<uint8_t> pulled_;

    // The input: the capture device's frames as 8-bit unsigned mono at the card's rate.
    uint32_t capture_ = 0;
    uint32_t capture_rate_ = 0;
    bool said_no_capture_ = false;
    std::mutex capture_lock_;                   // the stream, shared with the capture thread
    _SDL_AudioStream* from_capture_ = nullptr;  // guarded by capture_lock_
    std::vector<uint8_t> captured_;             // converted input not yet given to the card
    size_t captured_next_ = 0;
    bool primed_ = false;  // the cushion has filled since the capture began
};

}  // namespace host
