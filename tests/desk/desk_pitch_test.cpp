// A tone in a file sounds at its own pitch, whatever the card's time constant rounds its rate to.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "support/desk.h"
#include "support/tone.h"

namespace {

using testsupport::kDeskRate;

constexpr double kToneHz = 1000;
constexpr double kMostError = 0.0005;          // of the frequency: 0.05 %, under what an ear tells
constexpr int kLoud = 8000;                    // of 32767: the tone, not the noise of the silence
constexpr size_t kSettle = kDeskRate / 10;     // the first sound skipped before the tone is measured
constexpr size_t kPiece = 16384, kPieces = 5;  // measured apart, the median taken

class DeskPitch : public ::testing::TestWithParam<int> {};

TEST_P(DeskPitch, AToneSoundsAtItsFrequency) {
    const int rate = GetParam();
    testsupport::Desk desk;
    ASSERT_TRUE(desk.ok()) << desk.error();
    // One second of whole periods, so that the loop has no seam.
    desk.dir().write("tone.wav", testsupport::tone_wav(rate, kToneHz, rate));
    ASSERT_TRUE(desk.start_program({"--scale", "1", "tone.wav"}));
    ASSERT_TRUE(desk.wait_window()) << desk.program_output();
    ASSERT_TRUE(desk.record());
    ASSERT_TRUE(desk.keys({"space"}));
    std::vector<int16_t> heard = desk.wait_sound(kSettle + kPiece * kPieces, kLoud);
    ASSERT_FALSE(heard.empty()) << desk.program_output();
    size_t from = testsupport::first_sound(heard, kLoud) + kSettle;
    double hz = testsupport::steady_frequency(heard, from, kPiece, kDeskRate);
    EXPECT_NEAR(hz, kToneHz, kToneHz * kMostError) << rate << " Hz";
    desk.stop_program(SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Rates, DeskPitch, ::testing::Values(8000, 11025, 22050),
                         [](const auto& i) { return std::to_string(i.param); });

}  // namespace
