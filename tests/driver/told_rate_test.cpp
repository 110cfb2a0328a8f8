// Both cards play and record at the rate the program asked for: the driver tells the card the
// rate beside the time constant or divisor that rounds it, and the card's bytes follow it.
#include <gtest/gtest.h>

#include <string>

#include "driver/driver.h"
#include "support/case_name.h"
#include "support/sound_rig.h"

namespace {

using testsupport::SoundRig;

struct Card {
    const char* name = "";
    pc::CardKind kind = pc::CardKind::None;
    int16_t number = 0;
};
constexpr Card kCards[] = {{"SoundBlaster", pc::CardKind::SoundBlaster, 3}, {"Covox", pc::CardKind::Covox, 4}};
// Rates the card's own divider rounds (11025 and 22050 on both), and one it does not.
constexpr uint16_t kRates[] = {8000, 11025, 22050};

class ToldRate : public ::testing::TestWithParam<Card> {};

TEST_P(ToldRate, TheCardMovesBytesAtTheRateAskedFor) {
    for (Direction direction : {Direction::Playback, Direction::Record})
        for (uint16_t rate : kRates) {
            SoundRig rig(GetParam().kind);
            ASSERT_EQ(zinit(GetParam().number, 0x220, 7), CardStart::Ready);
            zstate.zrate = rate;
            size_t before = rig.sink.tap.size();
            zsoundon(direction);
            ASSERT_FALSE(rig.sink.starts.empty());
            EXPECT_EQ(rig.sink.starts.back(), std::make_pair(uint32_t(rate), int(direction)));
            rig.run_ms(1000);
            // A second of bytes, give or take the last idle step's.
            EXPECT_NEAR(double(rig.sink.tap.size() - before), rate, rate / 1000.0 + 1) << rate << " Hz";
            zsoundoff();
        }
}

INSTANTIATE_TEST_SUITE_P(Cards, ToldRate, ::testing::ValuesIn(kCards),
                         [](const auto& i) { return testsupport::case_name(i.param.name); });

}  // namespace
