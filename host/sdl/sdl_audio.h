#pragma once
// The interactive host's sound: an SDL output device whose callback pulls the card, so the
// ring plays on while the main thread works. Without a device the card runs on the clock and
// its sound is dropped.
#include <cstdint>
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

private:
    static void callback(void* self, uint8_t* out, int len);
    void fill(int16_t* out, int frames);

    uint32_t device_ = 0;
    int device_rate_ = 0;
    uint32_t rate_ = 0;
    _SDL_AudioStream* stream_ = nullptr;  // the card's bytes to the device's format
    std::vector<uint8_t> pulled_;
};

}  // namespace host
