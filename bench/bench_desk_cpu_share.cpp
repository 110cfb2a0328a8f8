// The window program's CPU share on a real sound path (tests/support/desk.h: a private
// PulseAudio server with a null sink, and Xvfb): idle for ten seconds, and playing a looped
// tone for ten seconds, in the window the program opens on a 1280x1024 screen and in one of
// 1920x1080 on a screen of that size. Each share is the user and system time of a process over
// the wall time, in per cent of one core: the program's, and the sound server's for the same
// ten seconds. Beside a playing program the plain operation: pacat playing the same bytes at
// the same rate, with about the program's latency, and the server's share while it does.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "support/desk.h"
#include "support/tone.h"

namespace {

constexpr auto kSettle = std::chrono::seconds(1);
constexpr auto kMeasured = std::chrono::seconds(10);
constexpr int kToneRate = 22050;
constexpr double kToneHz = 440;
constexpr int kToneSamples = kToneRate * 3;
constexpr size_t kWavHeader = 44;
// The program's output device asks for blocks of 1024 frames at 44.1 kHz.
constexpr int kPlainLatencyMs = 23;

struct Screen {
    const char* size;
    int window_w = 0, window_h = 0;  // 0: the window the program opens itself
};
constexpr Screen kScreens[] = {{"1280x1024"}, {"1920x1080", 1920, 1080}};

testsupport::Desk& desk(int screen) {
    static std::map<int, std::unique_ptr<testsupport::Desk>> desks;
    auto& d = desks[screen];
    if (!d) d = std::make_unique<testsupport::Desk>(kScreens[screen].size);
    return *d;
}

// A process's user and system time so far, in seconds; negative when it is gone.
double cpu_seconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t end = stat.rfind(')');
    if (end == std::string::npos) return -1;
    std::istringstream fields(stat.substr(end + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i) fields >> skip;  // the fields from the state to cmajflt
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

struct Shares {
    double first = 0, second = 0;  // per cent of one core
};

// Both processes' shares over the measured time, after a moment to settle.
Shares measure(pid_t first, pid_t second) {
    std::this_thread::sleep_for(kSettle);
    double a = cpu_seconds(first), b = cpu_seconds(second);
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kMeasured);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {(cpu_seconds(first) - a) / wall * 100, (cpu_seconds(second) - b) / wall * 100};
}

// pacat playing the tone's bytes, looped for longer than the measured time.
Shares plain_stream(testsupport::Desk& d, const std::string& wav) {
    std::string raw;
    while (raw.size() < size_t(kToneRate) * 12) raw += wav.substr(kWavHeader);
    d.dir().write("stream.raw", raw);
    testsupport::Child pacat;
    testsupport::Child::Options o{d.environment(), d.dir().file("pacat.log"), d.dir().file("pacat.log"),
                                  d.dir().path()};
    if (!pacat.start({"pacat", "--playback", "--raw", "--format=u8", "--rate=" + std::to_string(kToneRate),
                      "--channels=1", "--latency-msec=" + std::to_string(kPlainLatencyMs), d.dir().file("stream.raw")},
                     o))
        return {-1, -1};
    Shares s = measure(pacat.pid(), d.sound_server_pid());
    pacat.stop(SIGKILL);
    return s;
}

void BM_DeskCpuShare(benchmark::State& state) {
    const int screen = int(state.range(0));
    const bool playing = state.range(1) != 0;
    testsupport::Desk& d = desk(screen);
    if (!d.ok()) {
        state.SkipWithError(d.error().c_str());
        return;
    }
    const std::string wav = testsupport::tone_wav(kToneRate, kToneHz, kToneSamples);
    d.dir().write("tone.wav", wav);
    Shares program, plain;
    for (auto _ : state) {
        d.start_program({"tone.wav"});
        if (!d.wait_window()) {
            state.SkipWithError("the program's window did not appear");
            return;
        }
        const Screen& s = kScreens[screen];
        if (s.window_w) {
            d.run({"xdotool", "windowmove", d.window(), "0", "0"});
            d.run({"xdotool", "windowsize", d.window(), std::to_string(s.window_w), std::to_string(s.window_h)});
        }
        if (playing) d.keys({"space"});
        program = measure(d.program().pid(), d.sound_server_pid());
        d.stop_program(SIGKILL);
        if (playing) plain = plain_stream(d, wav);
    }
    state.counters["program_pct"] = program.first;
    state.counters["server_pct"] = program.second;
    if (playing) {
        state.counters["pacat_pct"] = plain.first;
        state.counters["pacat_server_pct"] = plain.second;
    }
    state.SetLabel(std::string(kScreens[screen].size) + (playing ? " playing (under 2%)" : " idle"));
}

BENCHMARK(BM_DeskCpuShare)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"screen", "playing"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
