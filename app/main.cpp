// Chooses the host, boots the virtual PC and runs the program on it.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/startup.h"
#include "host/headless/headless_audio.h"
#include "host/headless/headless_host.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/sdl_host.h"
#include "pc/audio.h"
#include "pc/card.h"
#include "pc/machine.h"

namespace {

struct HostOptions {
    bool headless = false;
    std::string script, card_tap, audio_out, audio_in;
};

// Takes the host's own options out of the argument list, wherever they stand; the rest are
// the program's. Returns false on a host option without its value.
bool take_host_options(std::vector<char*>& args, HostOptions& o) {
    struct Valued {
        const char* name;
        std::string* value;
    } valued[] = {{"--script", &o.script}, {"--card-tap", &o.card_tap}, {"--audio-out", &o.audio_out},
                  {"--audio-in", &o.audio_in}};
    std::vector<char*> rest{args[0]};
    for (size_t i = 1; i < args.size(); ++i) {
        if (std::strcmp(args[i], "--headless") == 0) {
            o.headless = true;
            continue;
        }
        bool taken = false;
        for (auto& v : valued) {
            if (std::strcmp(args[i], v.name) != 0) continue;
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "korvante: %s needs a file name\n", v.name);
                return false;
            }
            *v.value = args[++i];
            taken = true;
        }
        if (!taken) rest.push_back(args[i]);
    }
    args = rest;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    HostOptions options;
    if (!take_host_options(args, options)) return 2;

    std::unique_ptr<pc::Host> host;
    if (options.headless)
        host = std::make_unique<host::HeadlessHost>();
    else
        host = std::make_unique<host::SdlHost>();
    pc::set_host(host.get());

    // The card's sound: the taps headless, the audio device otherwise.
    std::unique_ptr<pc::AudioSink> audio;
    if (options.headless) {
        auto taps = std::make_unique<host::HeadlessAudio>();
        bool opened = (options.card_tap.empty() || taps->open_tap(options.card_tap)) &&
                      (options.audio_out.empty() || taps->open_out(options.audio_out)) &&
                      (options.audio_in.empty() || taps->open_in(options.audio_in));
        if (!opened) {
            std::fprintf(stderr, "korvante: %s\n", taps->error().c_str());
            return 2;
        }
        audio = std::move(taps);
    } else {
        audio = std::make_unique<host::SdlAudio>();
    }
    pc::install_signal_handlers();
    pc::boot();
    pc::set_audio(audio.get());

    args.push_back(nullptr);
    int code = korvante_main(static_cast<int>(args.size() - 1), args.data());
    pc::insert_card(pc::CardKind::None);
    pc::set_audio(nullptr);
    pc::set_host(nullptr);
    return code;
}
