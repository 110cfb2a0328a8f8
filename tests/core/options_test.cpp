#include "core/options.h"
#include "gui/decimal.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds a command line as the entry point receives it.
struct Args {
    explicit Args(std::vector<std::string> words) : text(std::move(words)) {
        text.insert(text.begin(), "korvante");
        for (auto& t : text) ptrs.push_back(t.data());
    }
    int count() const { return int(ptrs.size()); }
    char** argv() { return ptrs.data(); }
    std::vector<std::string> text;
    std::vector<char*> ptrs;
};

const char* const kSbAddress = "FATAL: illegal address for SoundBlaster.\n(210,220,230,240,250 and 260 allowed)\n";
const char* const kSbIrq = "FATAL: illegal interrupt number for SoundBlaster.\n(2,3,5 and 7 allowed)\n";
const char* const kCovoxAddress = "FATAL: illegal address for Covox Sound Master II.\n(220,240,280 and 2C0 allowed)\n";
const char* const kCovoxIrq = "FATAL: illegal interrupt number for Covox Sound Master II.\n(3,4,5,6 and 7 allowed)\n";

struct CardCase {
    std::vector<std::string> args;
    int card;
    unsigned port;
    int irq;
    const char* fatal;
};

class CardChoiceTest : public ::testing::TestWithParam<CardCase> {};

TEST_P(CardChoiceTest, ReadsCardAddressAndInterrupt) {
    const CardCase& c = GetParam();
    Args a(c.args);
    CardChoice choice = choosecard(a.count(), a.argv());
    EXPECT_EQ(choice.card, c.card);
    if (c.fatal) {
        ASSERT_NE(choice.fatal, nullptr);
        EXPECT_STREQ(choice.fatal, c.fatal);
    } else {
        EXPECT_EQ(choice.fatal, nullptr);
        EXPECT_EQ(choice.port, c.port);
        EXPECT_EQ(choice.irq, c.irq);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, CardChoiceTest,
    ::testing::Values(CardCase{{}, 3, 0x220, 7, nullptr}, CardCase{{"/A2200"}, 3, 0x220, 7, nullptr},
                      CardCase{{"/a210", "/i2"}, 3, 0x210, 2, nullptr}, CardCase{{"/A260"}, 3, 0x260, 7, nullptr},
                      CardCase{{"/A270"}, 3, 0, 0, kSbAddress}, CardCase{{"/A280"}, 3, 0, 0, kSbAddress},
                      CardCase{{"/A22"}, 3, 0, 0, kSbAddress}, CardCase{{"/A221"}, 3, 0, 0, kSbAddress},
                      CardCase{{"/I10"}, 3, 0, 0, kSbIrq}, CardCase{{"/I4"}, 3, 0, 0, kSbIrq},
                      CardCase{{"/I"}, 3, 0, 0, kSbIrq}, CardCase{{"/I5x"}, 3, 0x220, 5, nullptr},
                      CardCase{{"/c", "/a2C0", "/i3"}, 4, 0x2C0, 3, nullptr},
                      CardCase{{"/C", "/a2c0"}, 4, 0, 0, kCovoxAddress},
                      CardCase{{"/C", "/A230"}, 4, 0, 0, kCovoxAddress},
                      CardCase{{"/C", "/A280"}, 4, 0x280, 7, nullptr}, CardCase{{"/C", "/I6"}, 4, 0x220, 6, nullptr},
                      CardCase{{"/C", "/I2"}, 4, 0, 0, kCovoxIrq},
                      // An illegal address is reported before the interrupt is looked at.
                      CardCase{{"/A299", "/I9"}, 3, 0, 0, kSbAddress}),
    [](const auto& i) { return testsupport::case_name(i.param.args); });

TEST(CardChoice, RateLimitsFollowTheCard) {
    Args sb({});
    CardChoice s = choosecard(sb.count(), sb.argv());
    EXPECT_EQ(std::vector<int>({s.minrec, s.maxrec, s.minplay, s.maxplay}),
              std::vector<int>({4000, 13000, 4000, 23000}));
    Args covox({"/C"});
    CardChoice c = choosecard(covox.count(), covox.argv());
    EXPECT_EQ(std::vector<int>({c.minrec, c.maxrec, c.minplay, c.maxplay}),
              std::vector<int>({1000, 25000, 1000, 44100}));
}

TEST(FindOption, MatchesTheFirstLetterIgnoringCase) {
    Args a({"kick.smp", "/debug", "/Help", "/x", "/h"});
    EXPECT_EQ(FindOption(a.count(), a.argv(), "D"), 2);
    EXPECT_EQ(FindOption(a.count(), a.argv(), "H"), 3);
    EXPECT_EQ(FindOption(a.count(), a.argv(), "E"), 0);
}

TEST(FindOption, LinuxPathsAreNotOptions) {
    Args a({"/tmp/kick.smp", "/usr"});
    EXPECT_EQ(FindOption(a.count(), a.argv(), "T"), 0);
    EXPECT_EQ(FindOption(a.count(), a.argv(), "U"), 0);  // /usr exists
}

TEST(DecimalValue, ReadsAsTheLibraryDoes) {
    EXPECT_EQ(decimalvalue("44100"), 44100);
    EXPECT_EQ(decimalvalue("abc"), 0);
    EXPECT_EQ(decimalvalue(" \t-12x"), -12);
    EXPECT_EQ(decimalvalue("+7"), 7);
    EXPECT_EQ(decimalvalue(""), 0);
}

// A number too long for 32 bits is held at the limit instead of wrapping round: 4294980296 is
// 2^32 + 13000, which read as 13000 before.
TEST(DecimalValue, BeyondThirtyTwoBitsHoldsAtTheLimit) {
    const std::pair<const char*, int32_t> cases[] = {
        {"2147483647", INT32_MAX},  {"2147483648", INT32_MAX},
        {"4294980296", INT32_MAX},  {"99999999999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN}, {"-2147483649", INT32_MIN},
        {"-4294967297", INT32_MIN}, {"-99999999999999999999999999", INT32_MIN},
    };
    for (auto [text, value] : cases) EXPECT_EQ(decimalvalue(text), value) << text;
}

TEST(DecimalValue, SaysWhenItHeldTheValue) {
    const std::pair<const char*, bool> cases[] = {
        {"2147483647", false},  {"2147483648", true},  {"99999999999999999999", true},
        {"-2147483648", false}, {"-2147483649", true}, {"12x", false},
    };
    for (auto [text, wanted] : cases) {
        bool held = !wanted;
        decimalvalue(text, &held);
        EXPECT_EQ(held, wanted) << text;
    }
}

TEST(PaletteChoice, OutOfRangeGivesTheFirstPalette) {
    for (auto [arg, expected] :
         std::vector<std::pair<std::string, int>>{{"/P3", 3}, {"/P5", 5}, {"/P6", 0}, {"/P", 0}, {"/Px", 0}}) {
        Args a({arg});
        EXPECT_EQ(palettechoice(a.count(), a.argv()), expected) << arg;
    }
}

}  // namespace
