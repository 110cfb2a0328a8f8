// The running program's CPU share in the SDL host with SDL's dummy video and audio drivers:
// idle for ten seconds, and playing a looped sample for ten seconds. Each run is a child
// process of its own, so that the program starts fresh.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/startup.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/sdl_host.h"
#include "pc/card.h"
#include "pc/machine.h"

namespace {

constexpr auto kMeasured = std::chrono::seconds(10);

double cpu_seconds() {
    rusage r;
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

void press_space() {
    SDL_Event down{}, text{}, up{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = SDL_SCANCODE_SPACE;
    down.key.keysym.sym = SDLK_SPACE;
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = ' ';
    up = down;
    up.type = SDL_KEYUP;
    SDL_PushEvent(&down);
    SDL_PushEvent(&text);
    SDL_PushEvent(&up);
}

// In the child: runs the program on a looped square wave, measures its share of one core over
// the measured time (after a second to start), and writes it to fd.
[[noreturn]] void child(bool playing, int fd) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string dir = (std::filesystem::temp_directory_path() / ("korvante-cpu-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    if (chdir(dir.c_str()) != 0) _exit(1);
    std::string tone;
    for (int i = 0; i < 100000; ++i) tone += char(i % 50 < 25 ? 200 : 56);
    std::ofstream("tone.smp", std::ios::binary) << tone;

    host::SdlHost host;
    pc::set_host(&host);
    host::SdlAudio audio;
    pc::boot();
    pc::set_audio(&audio);
    std::thread watcher([playing, fd] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (playing) press_space();
        double cpu = cpu_seconds();
        auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(kMeasured);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double share = (cpu_seconds() - cpu) / wall;
        if (write(fd, &share, sizeof share) != sizeof share) _exit(1);
        pc::request_close();
    });
    char a0[] = "korvante", a1[] = "tone.smp";
    char* argv[] = {a0, a1, nullptr};
    korvante_main(2, argv);
    watcher.join();
    std::filesystem::remove_all(dir);
    _exit(0);
}

void BM_CpuShare(benchmark::State& state) {
    bool playing = state.range(0) != 0;
    double share = 0;
    for (auto _ : state) {
        int p[2];
        if (pipe(p) != 0) state.SkipWithError("no pipe");
        pid_t pid = fork();
        if (pid == 0) child(playing, p[1]);
        close(p[1]);
        if (read(p[0], &share, sizeof share) != sizeof share) state.SkipWithError("the program gave no figure");
        close(p[0]);
        waitpid(pid, nullptr, 0);
    }
    state.counters["cpu_share_percent"] = share * 100;
    state.SetLabel(playing ? "playing (should stay under 2%)" : "idle (should stay under 1%)");
}

BENCHMARK(BM_CpuShare)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
