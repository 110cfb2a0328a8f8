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
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the program handles the signals that end it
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

// Nothing to do: takes the events there are, else sleeps two milliseconds, so an idle program
// costs next to no CPU (SDL's own timed wait wakes every millisecond on some drivers).
void SdlHost::idle() {
    if (!takeevents()) SDL_Delay(2);
}

void SdlHost::poll() { takeevents(); }

bool SdlHost::takeevents() {
    SDL_Event e;
    bool any = false;
    while (SDL_PollEvent(&e)) handle(e, *screen_), any = true;
    screen_->present_if_due(now_us());
    return any;
}

}  // namespace host
