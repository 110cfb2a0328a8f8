// The display's costs: a full-screen clear with 2,000 characters of text, beside a memset of
// the frame (x_memset), and one frame presented by the SDL host's window (SDL's offscreen or
// dummy video driver), beside a memcpy of the frame (x_memcpy).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/bench_baseline.h"

#include "gfx/draw.h"
#include "gfx/text.h"
#include "gfx/video.h"
#include "host/headless/headless_host.h"
#include "host/sdl/sdl_screen.h"
#include "pc/machine.h"

namespace {

constexpr int64_t kFrameBytes = 640 * 800;  // the VGA screen, a byte a pixel

void BM_ClearAndText(benchmark::State& state) {
    host::HeadlessHost h;
    pc::set_host(&h);
    pc::boot();
    vidinit(2);
    for (auto _ : state) {
        fillbox(0, 0, 639, 799, 0);
        textpos(0, 0);
        for (int i = 0; i < 2000; ++i) putch(uint8_t('A' + i % 26), 0x68);
        benchmark::ClobberMemory();
    }
    besideplain(state, "x_memset", plainbytes(Plain::Memset, kFrameBytes));
    pc::set_host(nullptr);
}
BENCHMARK(BM_ClearAndText)->Unit(benchmark::kMicrosecond);

void BM_SdlPresent(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_Init(SDL_INIT_EVENTS);
    host::HeadlessHost h;
    pc::set_host(&h);
    pc::boot();
    {
        host::SdlScreen screen;
        pc::set_screen(&screen);
        vidinit(2);
        setpalette(0);
        if (!screen.has_window()) {
            state.SkipWithError("no SDL video driver");
        } else {
            for (auto _ : state) screen.present();
            besideplain(state, "x_memcpy", plainbytes(Plain::Memcpy, kFrameBytes));
        }
        pc::set_screen(nullptr);
    }
    pc::set_host(nullptr);
    SDL_Quit();
}
BENCHMARK(BM_SdlPresent)->Unit(benchmark::kMicrosecond);

}  // namespace
