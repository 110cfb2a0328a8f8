#include "host/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "host/sdl/audio_start.h"
#include "pc/card.h"
#include "pc/clock.h"
#include "pc/interrupts.h"

namespace host {
namespace {

// What the program asks of both devices: 16-bit mono at 44.1 kHz in blocks of a power of two
// of frames (SDL's capture overruns its buffer with any other). The capture's blocks are about
// 10 ms. The output's are about 20 ms: a running device plays up to two blocks after the card's
// bytes, but each start after a halt gets a fresh device, which plays its first block at once;
// each block wakes the program and the sound server a few times, and the longer block halves
// those wakes while the card plays.
constexpr int kDeviceRate = 44100;
constexpr int kCaptureBlockUs = 10000;
constexpr int kOutputBlockUs = 20000;

// How long the output device stays open after the card ran out of its own (a late interrupt
// lets it stop between two blocks): long enough for the interrupt to start it again on the same
// device. A card the program halts closes it at once.
constexpr uint64_t kRestAfterUs = 100000;

// The callback waits for the machine lock in steps of this, so that it can give up when the
// main thread, which holds the lock, closes the device.
constexpr auto kLockPoll = std::chrono::microseconds(100);

// The capture cushion: 30 ms, a few of the device's blocks.
constexpr int kCushionsPerSecond = 33;

// True on the output device's thread, where started() and stopped() come from a pull.
thread_local bool on_device_thread = false;

Uint16 blockframes(int block_us) {
    const int64_t frames = kDeviceRate * int64_t(block_us) / 1000000;
    Uint16 block = 1;
    while (block * 2 <= frames * 4 / 3) block = Uint16(block * 2);  // the power of two nearest
    return block;
}

SDL_AudioSpec monospec(SDL_AudioCallback callback, void* userdata, int block_us) {
    SDL_AudioSpec want{};
    want.freq = kDeviceRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = blockframes(block_us);
    want.callback = callback;
    want.userdata = userdata;
    return want;
}

// The device of that name, or SDL's default for an empty one. A named device that does not
// open is said once, and the default plays or records in its place.
SDL_AudioDeviceID opendevice(const std::string& name, int capture, const SDL_AudioSpec& want, SDL_AudioSpec& have,
                             int changes) {
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), capture, &want, &have, changes);
    if (id || name.empty()) return id;
    std::fprintf(stderr, "korvante: no %s device \"%s\" (%s); the default one in its place\n",
                 capture ? "input" : "output", name.c_str(), SDL_GetError());
    return SDL_OpenAudioDevice(nullptr, capture, &want, &have, changes);
}

}  // namespace

SdlAudio::SdlAudio() {
    if (start_audio_quietly())
        open_output();
    else
        std::fprintf(stderr, "korvante: no audio device (%s); the card plays unheard\n", SDL_GetError());
}

// A device that cannot be opened is said once, not at each start that finds it gone.
void SdlAudio::open_output() {
    SDL_AudioSpec want = monospec(callback, this, kOutputBlockUs), have{};
    device_ = opendevice(devices_.output, 0, want, have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    heard_ = device_ != 0;
    stopped_us_ = pc::now_us();
    if (device_ == 0) {
        if (!said_no_output_)
            std::fprintf(stderr, "korvante: no audio device (%s); the card plays unheard\n", SDL_GetError());
        said_no_output_ = true;
        return;
    }
    said_no_output_ = false;
    if (have.freq != device_rate_) rate_ = 0;  // the stream is made again for the new rate
    device_rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
}

// The output device is opened again only when another one is chosen; the capture device opens
// at the next recording.
void SdlAudio::use_devices(const pc::AudioDevices& devices) {
    bool other_output = devices.output != devices_.output;
    devices_ = devices;
    close_capture();
    said_no_capture_ = false;
    if (!other_output || !SDL_WasInit(SDL_INIT_AUDIO)) return;
    close_output();
    std::lock_guard<std::recursive_mutex> lock(pc::machine_lock());
    if (stream_) SDL_FreeAudioStream(stream_);
    stream_ = nullptr;
    rate_ = 0;  // the next start makes the stream for the new device's rate
    open_output();
}

SdlAudio::~SdlAudio() {
    close_capture();
    close_output();
    if (stream_) SDL_FreeAudioStream(stream_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Called with the machine lock held, from the main thread's port writes or the callback. After
// a halt the card starts on a fresh output device (one still open holds what it played before);
// its callback drives the card when it records too.
void SdlAudio::started(uint32_t rate, int direction) {
    if (device_ && halted_ && !on_device_thread) close_output();
    halted_ = false;
    if (!device_ && SDL_WasInit(SDL_INIT_AUDIO)) open_output();
    if (direction == 1) open_capture(rate);
    if (!device_ || rate == rate_) return;
    if (stream_) SDL_FreeAudioStream(stream_);
    rate_ = rate;
    stream_ = SDL_NewAudioStream(AUDIO_U8, 1, int(rate), AUDIO_S16SYS, 1, device_rate_);
}

void SdlAudio::stopped() {
    close_capture();
    if (stream_) SDL_AudioStreamClear(stream_);
    stopped_us_ = pc::now_us();
    halted_ = !on_device_thread;
}

void SdlAudio::rest() {
    if (!device_ || capture_) return;
    {
        std::lock_guard<std::recursive_mutex> lock(pc::machine_lock());
        if (pc::card_rate() || (!halted_ && pc::now_us() - stopped_us_ < kRestAfterUs)) return;
    }
    close_output();
}

// From the main thread, which may hold the machine lock: closing joins the device's thread, and
// a callback waiting for that lock gives up when it sees closing_.
void SdlAudio::close_output() {
    if (!device_) return;
    closing_ = true;
    SDL_CloseAudioDevice(device_);
    closing_ = false;
    device_ = 0;
}

void SdlAudio::callback(void* self, uint8_t* out, int len) {
    on_device_thread = true;
    static_cast<SdlAudio*>(self)->fill(reinterpret_cast<int16_t*>(out), len / 2);
}

void SdlAudio::fill(int16_t* out, int frames) {
    std::unique_lock<std::recursive_mutex> lock(pc::machine_lock(), std::try_to_lock);
    while (!lock.owns_lock()) {
        if (closing_) {
            std::fill(out, out + frames, int16_t(0));
            return;
        }
        std::this_thread::sleep_for(kLockPoll);
        lock.try_lock();
    }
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

namespace host {

void SdlAudio::open_capture(uint32_t rate) {
    if (capture_ && rate == capture_rate_) return;
    close_capture();
    SDL_AudioSpec want = monospec(capture_callback, this, kCaptureBlockUs), have{};
    if (SDL_WasInit(SDL_INIT_AUDIO)) capture_ = opendevice(devices_.input, 1, want, have, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (capture_ == 0) {
        if (!said_no_capture_)
            std::fprintf(stderr, "korvante: no capture device (%s); the card records silence\n", SDL_GetError());
        said_no_capture_ = true;
        return;
    }
    capture_rate_ = rate;
    {
        std::lock_guard<std::mutex> lock(capture_lock_);
        from_capture_ = SDL_NewAudioStream(have.format, have.channels, have.freq, AUDIO_U8, 1, int(rate));
    }
    captured_.clear();
    captured_next_ = 0;
    primed_ = false;
    SDL_PauseAudioDevice(capture_, 0);
}

// The device goes first, so that its thread no longer puts into the stream.
void SdlAudio::close_capture() {
    if (!capture_) return;
    SDL_CloseAudioDevice(capture_);
    capture_ = 0;
    std::lock_guard<std::mutex> lock(capture_lock_);
    if (from_capture_) SDL_FreeAudioStream(from_capture_);
    from_capture_ = nullptr;
}

void SdlAudio::capture_callback(void* self, uint8_t* in, int len) {
    auto* audio = static_cast<SdlAudio*>(self);
    std::lock_guard<std::mutex> lock(audio->capture_lock_);
    if (audio->from_capture_) SDL_AudioStreamPut(audio->from_capture_, in, len);
}

// What the capture device has delivered; a backlog of more than a fifth of a second (the two
// clocks drift apart) is dropped, so that the card records what is heard now. The device
// delivers in blocks while the card takes a byte at a time: a cushion of a few blocks stays in
// the stream, so that the card never runs dry between two blocks and records a byte that was
// never heard (one a block would take the recording 0.8 % off its rate).
void SdlAudio::take_captured() {
    captured_.clear();
    captured_next_ = 0;
    std::lock_guard<std::mutex> lock(capture_lock_);
    if (!from_capture_) return;
    int available = SDL_AudioStreamAvailable(from_capture_);
    const int keep = int(capture_rate_ / 5), cushion = int(capture_rate_ / kCushionsPerSecond);
    if (!primed_ && available < 2 * cushion) return;
    primed_ = true;
    if (available > keep) {
        std::vector<uint8_t> old(size_t(available - keep));
        SDL_AudioStreamGet(from_capture_, old.data(), int(old.size()));
        available = keep;
    }
    available = available > cushion ? available - cushion : std::min(available, 1);
    captured_.resize(size_t(available));
    int got = SDL_AudioStreamGet(from_capture_, captured_.data(), available);
    captured_.resize(size_t(got > 0 ? got : 0));
}

// A capture device opened and closed at once: one that cannot be opened is as good as none.
bool SdlAudio::has_input() {
    if (capture_) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) return false;
    SDL_AudioSpec want = monospec(nullptr, nullptr, kCaptureBlockUs), have{};
    SDL_AudioDeviceID probe = opendevice(devices_.input, 1, want, have, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (probe) SDL_CloseAudioDevice(probe);
    return probe != 0;
}

// One byte time of the card's input, with the machine lock held.
uint8_t SdlAudio::input() {
    if (captured_next_ == captured_.size()) take_captured();
    return captured_next_ < captured_.size() ? captured_[captured_next_++] : 0x80;
}

}  // namespace host
