#include "host/sdl/audio_start.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>

namespace host {
namespace {

// The order tried: the sound servers, then the kernel's drivers. JACK is left out: without a
// server it prints to the terminal itself.
constexpr const char* kDrivers[] = {"pipewire", "pulseaudio", "alsa", "sndio", "dsp"};

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void alsa_quiet(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its errors (a missing card, an unknown device) to the terminal unless given a
// handler; SDL loads the library itself, so the handler goes into the same loaded copy.
void silence_alsa() {
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (!lib) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(alsa_quiet);
    // Left loaded, so the handler stays in place for SDL's use of it.
}

}  // namespace

bool start_audio_quietly() {
    silence_alsa();
    if (std::getenv("SDL_AUDIODRIVER")) return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    for (const char* driver : kDrivers) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        unsetenv("SDL_AUDIODRIVER");
        if (started) return true;
    }
    return false;
}

}  // namespace host
