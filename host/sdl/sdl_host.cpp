#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include "pc/machine.h"

namespace host {

namespace {
uint64_t counter_us() { return SDL_GetPerformanceCounter() * 1000000ull / SDL_GetPerformanceFrequency(); }

void handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) pc::request_close();
}
}  // namespace

SdlHost::SdlHost() {
    SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
    start_ = counter_us();
}

SdlHost::~SdlHost() { SDL_Quit(); }

uint64_t SdlHost::now_us() { return counter_us() - start_; }

// Waits for an event for at most a millisecond, so an idle program costs next to no CPU.
void SdlHost::idle() {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 1)) handle(e);
    poll();
}

void SdlHost::poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

}  // namespace host
