// The display's costs: a full-screen clear with 2,000 characters of text, and one frame
// presented by the SDL host's window (SDL's offscreen or dummy video driver).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "gfx/draw.h"
#include "gfx/text.h"
#include "gfx/video.h"
#include "host/headless/headless_host.h"
#include "host/sdl/sdl_screen.h"
#include "pc/machine.h"

namespace {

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
        }
        pc::set_screen(nullptr);
    }
    pc::set_host(nullptr);
    SDL_Quit();
}
BENCHMARK(BM_SdlPresent)->Unit(benchmark::kMicrosecond);

}  // namespace
