#pragma once
// The headless host's sound: the card tap (every byte the card moves, raw), what a speaker
// would play as a 16-bit mono WAV at 44,100 Hz, and a WAV file as the card's input signal.
// The card runs on the virtual clock, so the same run gives the same files.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pc/audio.h"

struct SRC_STATE_tag;

namespace host {

class HeadlessAudio final : public pc::AudioSink {
public:
    static constexpr int kOutRate = 44100;

    HeadlessAudio() = default;
    ~HeadlessAudio() override;
    HeadlessAudio(const HeadlessAudio&) = delete;
    HeadlessAudio& operator=(const HeadlessAudio&) = delete;

    // Each returns false, with error() set, when its file cannot be opened or read.
    bool open_tap(const std::string& path);
    bool open_out(const std::string& path);
    bool open_in(const std::string& path);
    const std::string& error() const { return error_; }
    // Writes what is pending and completes the WAV header.
    void close();

    void started(uint32_t rate, int direction) override;
    void stopped() override;
    void moved(uint8_t byte) override;
    void speaker(uint8_t level) override;
    uint8_t input() override;

private:
    void flush_speaker(bool final);
    void write_out(const int16_t* samples, size_t n);
    void silence_until_now();

    std::string error_;
    FILE* tap_ = nullptr;
    FILE* out_ = nullptr;
    uint32_t out_samples_ = 0;
    uint64_t out_until_us_ = 0;  // the time up to which the WAV holds sound
    // The speaker's resampler keeps its phase from one flush to the next for the whole stream.
    SRC_STATE_tag* to_out_ = nullptr;
    uint32_t rate_ = 0;
    std::vector<uint8_t> pending_;
    uint64_t stream_in_ = 0, stream_out_ = 0;  // speaker bytes and WAV samples of this stream

    // The input: the WAV's frames as 8-bit unsigned mono at the card's rate.
    bool have_in_ = false;
    std::vector<uint8_t> in_source_;  // the WAV's data, as read
    int in_format_ = 0, in_channels_ = 0, in_rate_ = 0;
    double in_consumed_ = 0;  // source frames used so far
    std::vector<uint8_t> in_ready_;
    size_t in_next_ = 0;
};

}  // namespace host
