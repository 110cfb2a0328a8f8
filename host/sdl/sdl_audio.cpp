#include "host/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "pc/card.h"
#include "pc/interrupts.h"

namespace host {

SdlAudio::SdlAudio() {
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;  // about 12 ms
    want.callback = callback;
    want.userdata = this;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        std::fprintf(stderr, "korvante: no audio device (%s); the card plays unheard\n", SDL_GetError());
        return;
    }
    device_rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (stream_) SDL_FreeAudioStream(stream_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Called with the machine lock held, from the main thread's port writes or the callback.
void SdlAudio::started(uint32_t rate, int) {
    if (!device_ || rate == rate_) return;
    if (stream_) SDL_FreeAudioStream(stream_);
    rate_ = rate;
    stream_ = SDL_NewAudioStream(AUDIO_U8, 1, int(rate), AUDIO_S16SYS, 1, device_rate_);
}

void SdlAudio::stopped() {
    if (stream_) SDL_AudioStreamClear(stream_);
}

void SdlAudio::callback(void* self, uint8_t* out, int len) {
    static_cast<SdlAudio*>(self)->fill(reinterpret_cast<int16_t*>(out), len / 2);
}

void SdlAudio::fill(int16_t* out, int frames) {
    std::lock_guard<std::recursive_mutex> lock(pc::machine_lock());
    int bytes = frames * 2;
    int got = 0;
    if (stream_ && pc::card_rate()) {
        // Just enough of the card's bytes to cover this buffer, so nothing waits in between.
        while (SDL_AudioStreamAvailable(stream_) < bytes) {
            int missing = (bytes - SDL_AudioStreamAvailable(stream_)) / 2;
            size_t n = std::min<size_t>(4096, size_t(int64_t(missing) * rate_ / device_rate_ + 1));
            pulled_.resize(n);
            pc::pull_card(pulled_.data(), n);
            if (!stream_ || SDL_AudioStreamPut(stream_, pulled_.data(), int(n)) != 0) break;
        }
        if (stream_) got = std::max(0, SDL_AudioStreamGet(stream_, out, bytes));
    }
    std::fill(out + got / 2, out + frames, int16_t(0));
}

}  // namespace host
