#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include "host/sdl/sdl_screen.h"
#include "pc/machine.h"

namespace host {

namespace {
uint64_t counter_us() { return SDL_GetPerformanceCounter() * 1000000ull / SDL_GetPerformanceFrequency(); }

void handle(const SDL_Event& e, SdlScreen& screen) {
    if (e.type == SDL_QUIT) pc::request_close();
    screen.handle(e);
}
}  // namespace

SdlHost::SdlHost() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the program handles SIGINT and SIGTERM
    SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
    start_ = counter_us();
    screen_ = std::make_unique<SdlScreen>();
    pc::set_screen(screen_.get());
}

SdlHost::~SdlHost() {
    pc::set_screen(nullptr);
    screen_.reset();  // the window goes before SDL does
    SDL_Quit();
}

uint64_t SdlHost::now_us() { return counter_us() - start_; }

// Waits for an event for at most a millisecond, so an idle program costs next to no CPU.
void SdlHost::idle() {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 1)) handle(e, *screen_);
    poll();
}

void SdlHost::poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, *screen_);
    screen_->present_if_due(now_us());
}

}  // namespace host
