// Every command that changes a sample's bytes, length, loop or rate marks it modified; those
// that only look at it, or stop before changing anything, do not.
#include "edit/transport.h"
#include "edit_fixture.h"
#include "model/commands.h"
#include "store/samples.h"
#include "store/state.h"
#include "support/case_name.h"

namespace {

struct ModifiedCase {
    const char* name;
    int16_t id;
    std::vector<std::string> texts;
    std::vector<int> answers;
    std::vector<int32_t> numbers;
    bool modified;
};

class ModifiedTest : public EditTest, public ::testing::WithParamInterface<ModifiedCase> {};

TEST_P(ModifiedTest, CommandsMarkWhatTheyChange) {
    const ModifiedCase& c = GetParam();
    int s = load(noise(3000), 100, 199);
    clip(noise(50, 9));
    ASSERT_FALSE(store.SampleTable[s].Modified);
    dialogs.numbers.assign(c.numbers.begin(), c.numbers.end());
    constexpr int16_t kFirstEditId = 400;
    if (c.id < kFirstEditId)
        transportcommand(c.id, 1);
    else
        edit(c.id, c.texts, c.answers);
    EXPECT_EQ(store.SampleTable[s].Modified, c.modified) << c.name;
    EXPECT_EQ(smpunsaved(), c.modified ? store.SampleTable[s].Name : "") << c.name;
    EXPECT_FALSE(store.SampleTable[kClipboard].Modified) << c.name << ": the clipboard is never unsaved work";
}

INSTANTIATE_TEST_SUITE_P(Commands, ModifiedTest,
                         ::testing::Values(ModifiedCase{"COPY", 402, {}, {}, {}, false},
                                           ModifiedCase{"CUT", 401, {}, {}, {}, true},
                                           ModifiedCase{"PASTE", 403, {}, {}, {}, true},
                                           ModifiedCase{"ZERO", 405, {}, {1}, {}, true},
                                           ModifiedCase{"ZERO declined", 405, {}, {0}, {}, false},
                                           ModifiedCase{"REMOVE", 408, {}, {1}, {}, true},
                                           ModifiedCase{"PASTE ZERO", 407, {"10"}, {}, {}, true},
                                           ModifiedCase{"Reverse", kCmdReverse, {}, {}, {}, true},
                                           ModifiedCase{"Set volume", kCmdSetVolume, {}, {}, {50}, true},
                                           ModifiedCase{"Set volume cancelled", kCmdSetVolume, {}, {}, {}, false},
                                           ModifiedCase{"VIEW ALL", 30, {}, {}, {}, false},
                                           ModifiedCase{"loop from the area", 52, {}, {}, {}, true}),
                         [](const auto& i) { return testsupport::name_from_text(i.param.name); });

// ZERO over silence and MIX of silence at the sample's own volume write every byte as it was:
// the sample is as unmodified as before, and it stays modified when it was.
TEST_F(ModifiedTest, AZeroOrMixThatChangesNoByteLeavesTheFlagAsItWas) {
    Bytes b = noise(3000);
    std::fill(b.begin() + 100, b.begin() + 200, kSilence);
    const int s = load(b, 100, 199);
    clip(Bytes(50, kSilence));
    const bool& modified = store.SampleTable[s].Modified;
    ASSERT_EQ(edit(kCmdZero, {}, {1}), 0);
    EXPECT_FALSE(modified) << "ZERO over silence";
    store.SampleTable[s].Pos = 1000;
    ASSERT_EQ(edit(kCmdMix), 0);
    EXPECT_FALSE(modified) << "MIX of silence";
    EXPECT_EQ(firstdiff(bytesof(s), b), -1);
    EXPECT_EQ(smpunsaved(), "");
    clip(noise(50, 9));
    ASSERT_EQ(edit(kCmdMix), 0);
    ASSERT_TRUE(modified);
    clip(Bytes(50, kSilence));
    ASSERT_EQ(edit(kCmdMix), 0);
    EXPECT_TRUE(modified) << "a change before it";
}

TEST_F(ModifiedTest, DuplicateMarksTheNewSampleOnlyAndASaveClears) {
    int s = load(noise(3000), 100, 199);
    store.SampleTable[s].Name = "KICK.WAV";
    edit(kCmdDuplicate, {"COPY1"});
    EXPECT_FALSE(store.SampleTable[s].Modified);
    EXPECT_EQ(smpunsaved(), "COPY1");
    setsamplerate(s, 11025);  // the rate it has: no change
    EXPECT_EQ(smpunsaved(), "COPY1");
    setsamplerate(s, 8000);
    EXPECT_EQ(smpunsaved(), "KICK.WAV, COPY1");
    smpsaved(s);
    EXPECT_EQ(smpunsaved(), "COPY1");
}

}  // namespace
