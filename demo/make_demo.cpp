// Makes the demo that `make run` starts on: a kick, a snare and a hi-hat, synthesized here as
// 8-bit mono WAV files, and an order file that plays them as a drum pattern.
//   korvante_demo DIR
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 13000;
constexpr int kStep = kRate / 4;  // one eighth note at 120 beats a minute
constexpr double kPi = 3.14159265358979323846;

// The same noise on every build.
class Noise {
public:
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return double(state_ >> 8) / double(1u << 23) - 1.0;
    }

private:
    uint32_t state_ = 20240601u;
};

// What a sound carries from one frame to the next.
struct Voice {
    Noise noise;
    double memory = 0;
};
using Shape = double (*)(double t, Voice& voice);

// A sine falling from 155 Hz to 45 Hz, with a click at its start.
double kick(double t, Voice& v) {
    v.memory += 2 * kPi * (45 + 110 * std::exp(-t / 0.03)) / kRate;  // the phase
    return 0.95 * std::sin(v.memory) * std::exp(-t / 0.12) + 0.3 * v.noise.next() * std::exp(-t / 0.002);
}

// Noise over a short 185 Hz body.
double snare(double t, Voice& v) {
    return 0.55 * v.noise.next() * std::exp(-t / 0.06) + 0.45 * std::sin(2 * kPi * 185 * t) * std::exp(-t / 0.04);
}

// Noise through a first difference, which keeps its highs.
double hihat(double t, Voice& v) {
    double n = v.noise.next(), high = (n - v.memory) / 2;
    v.memory = n;
    return 0.6 * high * std::exp(-t / 0.015);
}

// One step of sound, fading to silence over its last frames so that the pattern never clicks.
bool writesample(const std::string& file, Shape shape) {
    Voice voice;
    std::vector<uint8_t> bytes(kStep);
    for (int i = 0; i < kStep; ++i) {
        double fade = i < kStep - 256 ? 1.0 : double(kStep - i) / 256;
        double v = shape(double(i) / kRate, voice) * fade * 127;
        bytes[size_t(i)] = uint8_t(128 + std::lround(v < -128 ? -128 : v > 127 ? 127 : v));
    }
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sf) {
        std::fprintf(stderr, "korvante_demo: %s: %s\n", file.c_str(), sf_strerror(nullptr));
        return false;
    }
    bool ok = sf_write_raw(sf, bytes.data(), kStep) == kStep;
    return sf_close(sf) == 0 && ok;
}

// Kick, hat, snare, hat, kick, kick, snare, rest, and round again; the hi-hat is not on the
// command line, so the order file loads it.
bool writeorder(const std::string& file) {
    FILE* f = std::fopen(file.c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "kick.wav hihat.wav snare.wav hihat.wav\nkick.wav kick.wav snare.wav ?%d *\n", kStep);
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvante_demo DIR\n");
        return 2;
    }
    std::string dir = std::string(argv[1]) + "/";
    bool ok = writesample(dir + "kick.wav", kick) && writesample(dir + "snare.wav", snare) &&
              writesample(dir + "hihat.wav", hihat) && writeorder(dir + "demo.ord");
    return ok ? 0 : 1;
}
