// What the user waits for between Space and the first sound, on a sound server (a private
// PulseAudio server with a null sink, recorded from its monitor): the window program playing a
// tone file at 8000, 11025 and 22050 Hz, beside the device's own delay, an SDL output device of
// this process over the same server switching from silence to a tone (x_device: the program's
// delay in multiples of the device's). Both are read off the recording: the samples recorded
// between the key (or the switch) and the first loud sample.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <signal.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "support/desk.h"
#include "support/tone.h"

namespace {

using testsupport::kDeskRate;

constexpr int kLoud = 8000;
constexpr double kToneHz = 1000;
constexpr size_t kHeard = kDeskRate / 20;  // recorded past the first sound before it counts

testsupport::Desk& desk() {
    static testsupport::Desk d;
    return d;
}

// The seconds from a recording of `before` samples to the first loud sample after them.
double delay_after(size_t before) {
    std::vector<int16_t> got = desk().wait_sound(kHeard, kLoud);
    size_t first = testsupport::first_sound(got, kLoud, before);
    return double(first - before) / kDeskRate;
}

// The device's own delay: an SDL device of this process, silent until it is switched to a tone.
std::atomic<bool> tone_on = false;
double tone_phase = 0;

void device_callback(void*, Uint8* out, int len) {
    auto* s = reinterpret_cast<int16_t*>(out);
    for (int i = 0; i < len / 2; ++i) {
        s[i] = tone_on ? int16_t(20000 * std::sin(tone_phase)) : 0;
        tone_phase += 2 * std::numbers::pi * kToneHz / kDeskRate;
    }
}

double device_delay() {
    tone_on = false;
    desk().record();
    desk().wait_recorded(kDeskRate / 5);
    size_t before = desk().recorded().size();
    tone_on = true;
    std::vector<int16_t> got;
    while (got.empty()) {
        desk().wait_recorded(before + kDeskRate / 10);
        got = desk().recorded();
        if (testsupport::first_sound(got, kLoud, before) + kHeard > got.size()) got.clear();
    }
    desk().stop_recording();
    return double(testsupport::first_sound(got, kLoud, before) - before) / kDeskRate;
}

double device_seconds() {
    static double seconds = [] {
        for (const std::string& e : desk().environment()) putenv(strdup(e.c_str()));
        SDL_Init(SDL_INIT_AUDIO);
        SDL_AudioSpec want{}, have{};
        want.freq = kDeskRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;  // about 10 ms, the least the program asks of a device
        want.callback = device_callback;
        SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        SDL_PauseAudioDevice(device, 0);
        double best = 1e9;
        for (int i = 0; i < 5; ++i) best = std::min(best, device_delay());
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return best;
    }();
    return seconds;
}

void BM_SpaceToSound(benchmark::State& state) {
    const int rate = int(state.range(0));
    if (!desk().ok()) {
        state.SkipWithError(desk().error().c_str());
        return;
    }
    desk().dir().write("tone.wav", testsupport::tone_wav(rate, kToneHz, rate));
    desk().start_program({"--scale", "1", "tone.wav"});
    if (!desk().wait_window()) {
        state.SkipWithError("the program's window did not appear");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        desk().record();
        desk().wait_recorded(kDeskRate / 5);
        size_t before = desk().recorded().size();
        desk().keys({"space"});
        double seconds = delay_after(before);
        total += seconds;
        state.SetIterationTime(seconds);
        desk().keys({"Return"});
        desk().stop_recording();
    }
    desk().stop_program(SIGKILL);
    state.counters["device_ms"] = device_seconds() * 1000;
    state.counters["x_device"] = total / double(state.iterations()) / device_seconds();
}

BENCHMARK(BM_SpaceToSound)
    ->Arg(8000)
    ->Arg(11025)
    ->Arg(22050)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
