#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <string>

#include "host/sdl/idle_wake.h"
#include "host/sdl/sdl_screen.h"
#include "pc/card.h"
#include "pc/clock.h"
#include "pc/close_request.h"
#include "pc/drops.h"

namespace host {

namespace {
// A long job reports its slices far more often than events need taking or frames are due,
// and each take reads the display server's connection: the slices take them no more often
// than this, well within the 100 ms in which Esc must stop the job.
constexpr uint64_t kWorkPollUs = 2000;

uint64_t counter_us() { return SDL_GetPerformanceCounter() * 1000000ull / SDL_GetPerformanceFrequency(); }

// The video drivers whose timed wait sleeps until an event comes; elsewhere (no window yet,
// the dummy driver) SDL's wait polls every millisecond and a plain sleep costs less.
bool driverwaits() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::string(driver) == "x11" || std::string(driver) == "wayland");
}

void handle(const SDL_Event& e, SdlScreen& screen) {
    if (e.type == SDL_QUIT) pc::request_window_close();
    // A drop carries no position: the program shows a dropped file in its active window.
    if (e.type == SDL_DROPFILE) pc::drop_path(e.drop.file);
    if (e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT) SDL_free(e.drop.file);
    screen.handle(e);
}
}  // namespace

SdlHost::SdlHost(double scale) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the program handles the signals that end it
    SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
    start_ = counter_us();
    screen_ = std::make_unique<SdlScreen>(scale);
    pc::set_screen(screen_.get());
}

SdlHost::~SdlHost() {
    pc::set_screen(nullptr);
    screen_.reset();  // the window goes before SDL does
    SDL_Quit();
}

uint64_t SdlHost::now_us() { return counter_us() - start_; }

// Nothing to do: waits for an event, at most until the next timer tick or the next frame due
// (idle_wake.h), so that an idle program costs next to no CPU. While the card runs the wait is
// shorter, so that the program keeps its ring filled.
void SdlHost::idle() {
    if (takeevents()) return;
    uint64_t now = now_us();
    uint64_t until = wake_at({now, pc::next_tick_us(), screen_->frame_due_us(), pc::card_rate() != 0});
    int ms = until > now ? int((until - now + 999) / 1000) : 0;
    SDL_Event e;
    if (ms > 0 && driverwaits()) {
        if (SDL_WaitEventTimeout(&e, ms)) handle(e, *screen_);
    } else if (ms > 0) {
        SDL_Delay(uint32_t(ms));
    }
    takeevents();
}

void SdlHost::poll() { takeevents(); }

void SdlHost::work() {
    uint64_t now = now_us();
    if (now - last_work_poll_us_ < kWorkPollUs) return;
    last_work_poll_us_ = now;
    takeevents();
}

bool SdlHost::has_display() { return screen_->has_display(); }

bool SdlHost::takeevents() {
    SDL_Event e;
    bool any = false;
    while (SDL_PollEvent(&e)) handle(e, *screen_), any = true;
    screen_->present_if_due(now_us());
    return any;
}

}  // namespace host
