// The sound devices by name: --list-devices names them, --output plays on the one named and
// keeps the choice for the next start, and the other devices hear nothing.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/desk.h"
#include "support/tone.h"

namespace {

using testsupport::Child;
using testsupport::Desk;
using testsupport::kDeskRate;

constexpr int kLoud = 8000;  // of 32767: the tone, not the noise of silence
constexpr size_t kHeard = kDeskRate / 4;
// Only a failure detector: a sink that has heard nothing after this many polls.
constexpr int kPolls = 1000;

std::string readfile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A recorder on a sink's monitor, into a file of the desk's of its own name.
struct Listener {
    Child recorder;
    std::string file;
    bool start(Desk& desk, const std::string& sink, const std::string& name) {
        file = desk.dir().file(name + ".raw");
        Child::Options o{desk.environment(), file, desk.dir().file(name + ".log"), desk.dir().path()};
        return recorder.start({"parec", "-d", sink + ".monitor", "--format=s16le",
                               "--rate=" + std::to_string(kDeskRate), "--channels=1", "--latency-msec=5", "--raw"},
                              o);
    }
    std::vector<int16_t> heard() const {
        std::string bytes = readfile(file);
        std::vector<int16_t> samples(bytes.size() / 2);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = int16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
        return samples;
    }
    bool loud() const {
        std::vector<int16_t> s = heard();
        return testsupport::first_sound(s, kLoud) + kHeard <= s.size();
    }
};

// Plays the tone with these options until the listener has heard it; whether it did.
bool playson(Desk& desk, const std::vector<std::string>& options, Listener& listener) {
    std::vector<std::string> args{"--scale", "1"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("tone.wav");
    if (!desk.start_program(args) || !desk.wait_window() || !desk.keys({"space"})) return false;
    for (int i = 0; i < kPolls && desk.program().running() && !listener.loud(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    desk.stop_program(SIGKILL);
    return listener.loud();
}

TEST(DeskDevices, TheNamedOutputPlaysAndStaysChosen) {
    Desk desk;
    ASSERT_TRUE(desk.ok()) << desk.error();
    ASSERT_EQ(desk.run({"pactl", "load-module", "module-null-sink", "sink_name=second",
                        "sink_properties=device.description=Second"}),
              0);
    const std::string log = desk.dir().file("commands.log");
    ASSERT_EQ(desk.run({KORVANTE_BINARY, "--list-devices"}), 0);
    const std::string listed = readfile(log);
    EXPECT_NE(listed.find("Output devices (--output NAME):\n  Null Output\n  Second\n"), std::string::npos) << listed;

    desk.dir().write("tone.wav", testsupport::tone_wav(22050, 1000, 22050));
    Listener second, again;
    ASSERT_TRUE(desk.record());
    ASSERT_TRUE(second.start(desk, "second", "chosen"));
    ASSERT_TRUE(playson(desk, {"--output", "Second"}, second)) << desk.program_output();
    EXPECT_EQ(readfile(desk.dir().file("KORVANTE.DEV")), "output=Second\ninput=\n");

    // The next start, with no --output, plays on the device kept.
    second.recorder.stop(SIGKILL);
    ASSERT_TRUE(again.start(desk, "second", "kept"));
    EXPECT_TRUE(playson(desk, {}, again)) << desk.program_output();
    std::vector<int16_t> default_sink = desk.recorded();
    EXPECT_EQ(testsupport::first_sound(default_sink, kLoud), default_sink.size()) << "the default sink heard the tone";
}

TEST(DeskDevices, AnOutputThatIsNotThereIsSaidAndTheDefaultPlays) {
    Desk desk;
    ASSERT_TRUE(desk.ok()) << desk.error();
    desk.dir().write("tone.wav", testsupport::tone_wav(22050, 1000, 22050));
    Listener fallback;
    ASSERT_TRUE(fallback.start(desk, "nul", "fallback"));
    EXPECT_TRUE(playson(desk, {"--output", "Nowhere"}, fallback)) << desk.program_output();
    EXPECT_NE(desk.program_output().find("no output device \"Nowhere\""), std::string::npos) << desk.program_output();
}

}  // namespace
