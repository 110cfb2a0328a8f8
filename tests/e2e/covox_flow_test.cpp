// PLAY on the Covox Sound Master II (/C): the card moves the sample's bytes unchanged, as many
// a second as the rate its timer was given.
#include <gtest/gtest.h>

#include "e2e/flow.h"
#include "support/case_name.h"

namespace {

using namespace flow;
// The tap from its first sound on.
std::string sound(const std::string& tap) {
    size_t first = tap.find_first_not_of(char(0x80));
    return first == std::string::npos ? std::string() : tap.substr(first);
}

class CovoxPlay : public ::testing::TestWithParam<int> {};

TEST_P(CovoxPlay, TheTapHoldsTheSampleAtTheCardsRate) {
    const int rate = GetParam();
    TempDir dir;
    // Longer than a second at either rate, so the sound still runs when STOP comes.
    const std::string sample = ramp(30000);
    dir.write("a.smp", sample);
    auto r = run_script(dir, key(' ') + "wait 1000\n" + key(kKeyEnter) + "wait 100\n",
                        {"/C", "/S" + std::to_string(rate), "--card-tap", "tap.raw", "a.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::string tap = readfile(dir.file("tap.raw"));

    // The card ran from PLAY to STOP, one second, at 7,100,000 / (7,100,000 / rate) bytes a second.
    const double hz = 7100000.0 / (7100000 / rate);
    EXPECT_NEAR(double(tap.size()), hz, hz * 0.03) << "bytes the card moved in one second";

    const std::string played = sound(tap);
    ASSERT_GT(played.size(), size_t(rate) / 2);
    EXPECT_EQ(played, sample.substr(0, played.size())) << "the sample's bytes, one for one";
}

INSTANTIATE_TEST_SUITE_P(Rates, CovoxPlay, ::testing::Values(8000, 22050),
                         [](const auto& i) { return testsupport::case_name("rate", i.param); });

}  // namespace
