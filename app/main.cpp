// Chooses the host, boots the virtual PC and runs the program on it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/longoptions.h"
#include "core/options.h"
#include "core/startup.h"
#include "host/headless/headless_audio.h"
#include "host/headless/headless_host.h"
#include "host/sdl/audio_devices.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/sdl_host.h"
#include "pc/audio.h"
#include "pc/audio_devices.h"
#include "pc/card.h"
#include "pc/machine.h"
#include "pc/xms.h"

namespace {

struct HostOptions {
    bool headless = false, list_devices = false;
    std::string script, card_tap, audio_out, audio_in, scale, memory;
    std::string output, input;  // the sound devices, when named
    bool output_named = false, input_named = false;
};

// The headless machine's --memory: whole MiB free for samples, so that a run can fill its
// swap file whatever the machine it runs on; false for anything else.
bool memorymib(const std::string& text, long long& mib) {
    char* end = nullptr;
    mib = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == 0 && mib >= 0 && mib < (1ll << 40);
}

// The window's --scale: a factor from a quarter to sixteen; false for anything else.
bool scalefactor(const std::string& text, double& factor) {
    constexpr double kLeast = 0.25, kMost = 16;
    char* end = nullptr;
    factor = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == 0 && factor >= kLeast && factor <= kMost;
}

// Takes the host's own options out of the argument list, wherever they stand; the rest are
// the program's. Returns false on a host option without its value.
bool take_host_options(std::vector<char*>& args, HostOptions& o) {
    struct Valued {
        const char* name;
        std::string* value;
        bool* named = nullptr;
    } valued[] = {{"--script", &o.script},
                  {"--card-tap", &o.card_tap},
                  {"--audio-out", &o.audio_out},
                  {"--audio-in", &o.audio_in},
                  {"--scale", &o.scale},
                  {"--memory", &o.memory},
                  {"--output", &o.output, &o.output_named},
                  {"--input", &o.input, &o.input_named}};
    std::vector<char*> rest{args[0]};
    for (size_t i = 1; i < args.size(); ++i) {
        if (std::strcmp(args[i], "--headless") == 0) {
            o.headless = true;
            continue;
        }
        if (std::strcmp(args[i], "--list-devices") == 0) {
            o.list_devices = true;
            continue;
        }
        bool taken = false;
        for (auto& v : valued) {
            if (std::strcmp(args[i], v.name) != 0) continue;
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "korvante: %s needs a value\n", v.name);
                return false;
            }
            *v.value = args[++i];
            if (v.named) *v.named = true;
            taken = true;
        }
        if (!taken) rest.push_back(args[i]);
    }
    args = rest;
    return true;
}

// Reads and checks the whole script before the program starts; no script is an empty one.
bool load_script(const std::string& path, std::vector<host::ScriptStep>& steps) {
    if (path.empty()) return true;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "korvante: cannot read the script %s\n", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (host::parse_script(text.str(), steps, error)) return true;
    std::fprintf(stderr, "korvante: %s\n", error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    for (size_t i = 1; i < args.size(); ++i)
        if (std::strcmp(args[i], "--version") == 0) {
            std::printf("%s\n", kTitle);
            return 0;
        }
    HostOptions options;
    if (!take_host_options(args, options)) return 2;
    if (int code = longoptions(int(args.size()), args.data()); code >= 0) return code;

    if (options.list_devices) {
        std::printf("%s", host::device_listing(host::list_audio_devices()).c_str());
        return 0;
    }
    if (!options.script.empty() && !options.headless) {
        std::fprintf(stderr, "korvante: --script needs --headless\n");
        return 2;
    }
    if ((options.output_named || options.input_named) && options.headless) {
        std::fprintf(stderr, "korvante: --output and --input choose the window's sound devices, not --headless's\n");
        return 2;
    }
    // A name is kept on a line of its own.
    if (options.output.find_first_of("\r\n") != std::string::npos ||
        options.input.find_first_of("\r\n") != std::string::npos) {
        std::fprintf(stderr, "korvante: a sound device's name has no line breaks\n");
        return 2;
    }
    auto named = [](bool given, const std::string& name) { return given ? std::optional(name) : std::nullopt; };
    pc::name_devices({named(options.output_named, options.output), named(options.input_named, options.input)});
    std::unique_ptr<pc::Host> host;
    host::HeadlessHost* headless = nullptr;
    if (options.headless) {
        std::vector<host::ScriptStep> steps;
        if (!load_script(options.script, steps)) return 2;
        long long mib = 0;
        if (!options.memory.empty() && !memorymib(options.memory, mib)) {
            std::fprintf(stderr, "korvante: --memory needs a whole number of MiB, such as 64\n");
            return 2;
        }
        if (!options.memory.empty()) pc::xms_set_free_bytes(mib << 20);
        auto h = std::make_unique<host::HeadlessHost>();
        h->set_script(std::move(steps));
        headless = h.get();
        host = std::move(h);
    } else {
        double scale = 0;
        if (!options.scale.empty() && !scalefactor(options.scale, scale)) {
            std::fprintf(stderr, "korvante: --scale needs a factor from 0.25 to 16, such as 1.5\n");
            return 2;
        }
        // Found out before anything else is opened, so that this line is all that is printed.
        auto sdl = std::make_unique<host::SdlHost>(scale);
        if (!sdl->has_display()) {
            std::fprintf(stderr, "korvante: no display to open the window on (set DISPLAY, or use --headless)\n");
            return 3;
        }
        host = std::move(sdl);
    }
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
    if (headless && headless->exit_code()) code = headless->exit_code();
    pc::set_host(nullptr);
    return code;
}
