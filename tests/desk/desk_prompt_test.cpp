// The sound plays on, without a gap, while a prompt, the help or a message box is open, and
// through the commands after it that leave the sample alone.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/desk.h"
#include "support/tone.h"

namespace {

using testsupport::kDeskRate;

constexpr int kRate = 22050;
constexpr int kLoud = 8000;   // the tone's level, not the silence's noise
constexpr int kQuiet = 2000;  // below this the tone is silent (its zero crossings are shorter)
// 30 ms of quiet is a gap: a stop under a prompt or a fresh ring's lead-in of old is longer, a
// sound server's underrun on a machine under load (or a sanitizer's build) is shorter.
constexpr size_t kGap = kDeskRate * 3 / 100;
constexpr size_t kListen = kDeskRate / 5;  // recorded between the keys

struct Prompt {
    const char* name = "";
    std::vector<std::string> open, close;  // xdotool's key names
};
const Prompt kPrompts[] = {
    {"Help", {"F1"}, {"Escape"}},
    {"Position", {"P"}, {"Escape"}},
    {"SampleRate", {"question"}, {"Escape"}},
};

class DeskPrompt : public ::testing::TestWithParam<Prompt> {};

TEST_P(DeskPrompt, TheToneGoesOnWithoutAGap) {
    testsupport::Desk desk;
    ASSERT_TRUE(desk.ok()) << desk.error();
    desk.dir().write("tone.wav", testsupport::tone_wav(kRate, 1000, kRate));
    ASSERT_TRUE(desk.start_program({"--scale", "1", "tone.wav"}));
    ASSERT_TRUE(desk.wait_window()) << desk.program_output();
    ASSERT_TRUE(desk.record());
    ASSERT_TRUE(desk.keys({"space"}));
    ASSERT_FALSE(desk.wait_sound(kListen, kLoud).empty()) << desk.program_output();
    auto then_listen = [&](const std::vector<std::string>& keys) {
        ASSERT_TRUE(desk.keys(keys));
        ASSERT_TRUE(desk.wait_recorded(desk.recorded().size() + kListen));
    };
    then_listen(GetParam().open);
    then_listen(GetParam().close);
    for (int i = 0; i < 3; ++i) then_listen({"R"});
    std::vector<int16_t> heard = desk.recorded();
    desk.stop_program(SIGKILL);
    // The sound is still there at the end, and nothing was missing on the way.
    EXPECT_GE(testsupport::end_of_sound(heard, kLoud) + kListen / 2, heard.size());
    EXPECT_EQ(testsupport::count_gaps(heard, kQuiet, kGap), 0);
}

INSTANTIATE_TEST_SUITE_P(Prompts, DeskPrompt, ::testing::ValuesIn(kPrompts),
                         [](const auto& i) { return testsupport::case_name(i.param.name); });

}  // namespace
