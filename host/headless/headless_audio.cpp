#include "host/headless/headless_audio.h"

#include <SDL.h>
#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pc/clock.h"

namespace host {
namespace {

constexpr size_t kFlushBytes = 4096;   // speaker bytes gathered before they are resampled
constexpr float kLevelScale = 128.0f;  // an unsigned 8-bit level about 0x80, as -1..1

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

void put32(FILE* f, uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void put16(FILE* f, uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

void wav_header(FILE* f, uint32_t samples) {
    std::fseek(f, 0, SEEK_SET);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + samples * 2);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, HeadlessAudio::kOutRate);
    put32(f, HeadlessAudio::kOutRate * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, samples * 2);
}

}  // namespace

HeadlessAudio::~HeadlessAudio() { close(); }

bool HeadlessAudio::open_tap(const std::string& path) {
    tap_ = std::fopen(path.c_str(), "wb");
    if (!tap_) error_ = "cannot write " + path;
    return tap_ != nullptr;
}

bool HeadlessAudio::open_out(const std::string& path) {
    out_ = std::fopen(path.c_str(), "wb");
    if (!out_) {
        error_ = "cannot write " + path;
        return false;
    }
    wav_header(out_, 0);
    return true;
}

bool HeadlessAudio::open_in(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error_ = "cannot read " + path;
        return false;
    }
    std::vector<uint8_t> file;
    uint8_t buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) file.insert(file.end(), buf, buf + n);
    std::fclose(f);
    error_ = path + " is not a PCM WAV file";
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return false;
    int bits = 0;
    for (size_t at = 12; at + 8 <= file.size();) {
        uint32_t size = le32(&file[at + 4]);
        size_t body = at + 8;
        size_t end = body + size > file.size() ? file.size() : body + size;
        if (std::memcmp(&file[at], "fmt ", 4) == 0 && end - body >= 16) {
            if (le16(&file[body]) != 1) return false;
            in_channels_ = le16(&file[body + 2]);
            in_rate_ = int(le32(&file[body + 4]));
            bits = le16(&file[body + 14]);
        } else if (std::memcmp(&file[at], "data", 4) == 0) {
            in_source_.assign(file.begin() + long(body), file.begin() + long(end));
        }
        at = body + size + (size & 1);
    }
    if (in_channels_ < 1 || in_rate_ < 1 || (bits != 8 && bits != 16)) return false;
    in_format_ = bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    have_in_ = true;
    error_.clear();
    return true;
}

void HeadlessAudio::close() {
    if (to_out_) flush_speaker(true);
    if (tap_) std::fclose(tap_);
    tap_ = nullptr;
    if (out_) {
        wav_header(out_, out_samples_);
        std::fclose(out_);
    }
    out_ = nullptr;
}

void HeadlessAudio::write_out(const int16_t* samples, size_t n) {
    for (size_t i = 0; i < n; ++i) put16(out_, uint16_t(samples[i]));
    out_samples_ += uint32_t(n);
}

// The speaker was quiet between streams: silence in the WAV for that time.
void HeadlessAudio::silence_until_now() {
    uint64_t now = pc::now_us();
    if (now <= out_until_us_) return;
    uint64_t samples = (now - out_until_us_) * kOutRate / 1000000;
    std::vector<int16_t> quiet(size_t(samples), 0);
    write_out(quiet.data(), quiet.size());
    out_until_us_ += samples * 1000000 / kOutRate;
}

void HeadlessAudio::started(uint32_t rate, int direction) {
    rate_ = rate;
    if (direction == 1 && have_in_) {
        // The rest of the input signal at this rate.
        int bytes_per_frame = in_channels_ * (in_format_ == AUDIO_U8 ? 1 : 2);
        size_t from = size_t(in_consumed_) * size_t(bytes_per_frame);
        in_ready_.clear();
        in_next_ = 0;
        if (from < in_source_.size()) {
            SDL_AudioStream* s = SDL_NewAudioStream(SDL_AudioFormat(in_format_), Uint8(in_channels_), in_rate_,
                                                    AUDIO_U8, 1, int(rate));
            if (s) {
                size_t frames = (in_source_.size() - from) / size_t(bytes_per_frame);
                SDL_AudioStreamPut(s, in_source_.data() + from, int(frames) * bytes_per_frame);
                // Silence behind the signal pushes its last frames out of the resampler.
                std::vector<uint8_t> pad(size_t(in_rate_ / 10 + 64) * size_t(bytes_per_frame),
                                         in_format_ == AUDIO_U8 ? 0x80 : 0);
                SDL_AudioStreamPut(s, pad.data(), int(pad.size()));
                SDL_AudioStreamFlush(s);
                in_ready_.resize(size_t(SDL_AudioStreamAvailable(s)));
                SDL_AudioStreamGet(s, in_ready_.data(), int(in_ready_.size()));
                in_ready_.resize(std::min(in_ready_.size(), size_t(uint64_t(frames) * rate / uint64_t(in_rate_))));
                SDL_FreeAudioStream(s);
            }
        }
    }
    if (!out_) return;
    silence_until_now();
    int failed = 0;
    if (rate && src_is_valid_ratio(double(kOutRate) / rate)) to_out_ = src_new(SRC_SINC_FASTEST, 1, &failed);
    stream_in_ = stream_out_ = 0;
}

void HeadlessAudio::stopped() {
    if (to_out_) flush_speaker(true);
}

void HeadlessAudio::flush_speaker(bool final) {
    stream_in_ += pending_.size();
    std::vector<float> in(pending_.size());
    for (size_t i = 0; i < in.size(); ++i) in[i] = (float(pending_[i]) - kLevelScale) / kLevelScale;
    pending_.clear();
    const double ratio = double(kOutRate) / rate_;
    std::vector<float> out(size_t(double(in.size()) * ratio) + 256);
    std::vector<int16_t> got;
    SRC_DATA step{};
    step.data_in = in.data();
    step.input_frames = long(in.size());
    step.src_ratio = ratio;
    step.end_of_input = final;
    // The last call of a stream drains what the filter still holds.
    for (;;) {
        step.data_out = out.data();
        step.output_frames = long(out.size());
        if (src_process(to_out_, &step) != 0) break;
        for (long i = 0; i < step.output_frames_gen; ++i)
            got.push_back(int16_t(std::lround(std::clamp(out[size_t(i)] * 32768.0f, -32768.0f, 32767.0f))));
        step.data_in += step.input_frames_used;
        step.input_frames -= step.input_frames_used;
        if (step.input_frames_used == 0 && step.output_frames_gen == 0) break;
        if (step.input_frames == 0 && !final) break;
    }
    // Exactly the stream's length, whatever the filter's rounding.
    uint64_t length = stream_in_ * kOutRate / rate_;
    size_t keep = got.size();
    if (final || stream_out_ + keep > length) keep = size_t(length > stream_out_ ? length - stream_out_ : 0);
    got.resize(keep, 0);
    write_out(got.data(), keep);
    stream_out_ += keep;
    if (!final) return;
    src_delete(to_out_);
    to_out_ = nullptr;
    out_until_us_ = pc::now_us();
}

void HeadlessAudio::moved(uint8_t byte) {
    if (tap_) std::fputc(byte, tap_);
}

void HeadlessAudio::speaker(uint8_t level) {
    if (!to_out_) return;
    pending_.push_back(level);
    if (pending_.size() >= kFlushBytes) flush_speaker(false);
}

uint8_t HeadlessAudio::input() {
    if (rate_ && have_in_) in_consumed_ += double(in_rate_) / rate_;
    return in_next_ < in_ready_.size() ? in_ready_[in_next_++] : 0x80;
}

}  // namespace host
