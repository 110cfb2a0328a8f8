#include "host/sdl/audio_devices.h"

#include <SDL.h>

#include "host/sdl/audio_start.h"

namespace host {
namespace {

std::vector<std::string> names(int capture) {
    std::vector<std::string> found;
    int count = SDL_GetNumAudioDevices(capture);
    for (int i = 0; i < count; ++i)
        if (const char* name = SDL_GetAudioDeviceName(i, capture)) found.emplace_back(name);
    return found;
}

std::string section(const char* title, const std::vector<std::string>& devices) {
    std::string text = std::string(title) + ":\n";
    if (devices.empty()) text += "  (none)\n";
    for (const std::string& d : devices) text += "  " + d + "\n";
    return text;
}

}  // namespace

AudioDeviceList list_audio_devices() {
    AudioDeviceList list;
    if (!start_audio_quietly()) return list;
    list.driver = SDL_GetCurrentAudioDriver();
    list.outputs = names(0);
    list.inputs = names(1);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return list;
}

std::string device_listing(const AudioDeviceList& list) {
    if (list.driver.empty()) return "No sound server or audio driver answers.\n";
    return "Sound through " + list.driver + ".\n" + section("Output devices (--output NAME)", list.outputs) +
           section("Input devices (--input NAME)", list.inputs);
}

}  // namespace host
