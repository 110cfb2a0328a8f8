#include "core/sounddevices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct KeptText {
    const char* name;
    std::string text;
    pc::AudioDevices devices;
};

const KeptText kTexts[] = {
    {"Both", "output=Speakers\ninput=Headset Microphone\n", {"Speakers", "Headset Microphone"}},
    {"Empty", "", {}},
    {"OutputOnly", "output=Speakers\n", {"Speakers", ""}},
    {"NoFinalLineBreak", "input=Mic", {"", "Mic"}},
    {"WindowsLineEnds", "output=A=B\r\ninput=C\r\n", {"A=B", "C"}},
    {"UnknownLinesPassedOver", "# kept\nvolume=3\noutput=X\n", {"X", ""}},
    {"LaterLineWins", "output=X\noutput=Y\n", {"Y", ""}},
};

class SoundDevicesText : public ::testing::TestWithParam<KeptText> {};

TEST_P(SoundDevicesText, ParsesToTheChoice) { EXPECT_EQ(parsedevices(GetParam().text), GetParam().devices); }

INSTANTIATE_TEST_SUITE_P(Texts, SoundDevicesText, ::testing::ValuesIn(kTexts),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(SoundDevicesText, WrittenTextReadsBackTheSame) {
    const pc::AudioDevices chosen{"Null Output", "Monitor of Null Output"};
    EXPECT_EQ(devicestext(chosen), "output=Null Output\ninput=Monitor of Null Output\n");
    EXPECT_EQ(parsedevices(devicestext(chosen)), chosen);
}

}  // namespace
