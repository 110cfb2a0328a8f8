// A recording holds the sound at the rate its header names: a tone recorded from the sound
// server at 11025 Hz, then given the rate 8000 Hz (which the card's divider does not round),
// sounds lower by exactly 8000 / 11025.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "support/desk.h"
#include "support/tone.h"

namespace {

using testsupport::kDeskRate;

constexpr double kToneHz = 1000;
constexpr int kRecordRate = 11025, kPlayRate = 8000;
// Of the frequency: a quarter of the card's rounding (0.8 %), since a loaded machine may drop
// a few milliseconds of the input where the two devices' threads fall apart.
constexpr double kMostError = 0.002;
constexpr int kLoud = 8000;
constexpr size_t kPiece = 16384, kPieces = 3;

// Seconds of a tone as the sound server's raw 16-bit mono samples.
std::string tone_raw(int seconds) {
    std::string wav = testsupport::tone_wav(kDeskRate, kToneHz, kDeskRate * seconds);
    std::string raw;
    for (size_t i = 44; i < wav.size(); ++i) {
        int16_t s = int16_t((uint8_t(wav[i]) - 128) * 256);
        raw.append(reinterpret_cast<const char*>(&s), 2);
    }
    return raw;
}

TEST(DeskRecord, ARecordingPlaysAtThePitchItWasRecordedAt) {
    testsupport::Desk desk;
    ASSERT_TRUE(desk.ok()) << desk.error();
    desk.dir().write("tone.raw", tone_raw(20));
    // The server's only source is the null sink's monitor: what the player plays is the input.
    testsupport::Child player;
    ASSERT_TRUE(player.start({"pacat", "-d", "nul", "--raw", "--format=s16le", "--rate=" + std::to_string(kDeskRate),
                              "--channels=1", desk.dir().file("tone.raw")},
                             {desk.environment(), "", desk.dir().file("pacat.log"), desk.dir().path()}));
    ASSERT_TRUE(desk.start_program({"--scale", "1", "/S" + std::to_string(kRecordRate)}));
    ASSERT_TRUE(desk.wait_window()) << desk.program_output();
    ASSERT_TRUE(desk.record());
    // About a second and a half of the input taken, then the player silenced.
    ASSERT_TRUE(desk.keys({"r"}));
    ASSERT_TRUE(desk.wait_recorded(kDeskRate * 3 / 2));
    ASSERT_TRUE(desk.keys({"Return"}));
    player.stop(SIGKILL);
    desk.stop_recording();
    std::vector<std::string> rate{"question"};
    for (char digit : std::to_string(kPlayRate)) rate.push_back(std::string(1, digit));
    rate.push_back("Return");
    ASSERT_TRUE(desk.keys(rate));
    ASSERT_TRUE(desk.record());
    ASSERT_TRUE(desk.keys({"space"}));
    std::vector<int16_t> heard = desk.wait_sound(kDeskRate / 10 + kPiece * kPieces, kLoud);
    ASSERT_FALSE(heard.empty()) << desk.program_output();
    size_t from = testsupport::first_sound(heard, kLoud) + kDeskRate / 10;
    double hz = testsupport::steady_frequency(heard, from, kPiece, kDeskRate);
    const double expected = kToneHz * kPlayRate / kRecordRate;
    EXPECT_NEAR(hz, expected, expected * kMostError);
    desk.stop_program(SIGKILL);
}

}  // namespace
