// The history's budget on a disk of known size: a quarter of what is free beside it, from
// which the oldest step goes first, and a change larger than it, which runs but can not be
// undone. Ctrl+Z and Ctrl+Y reach the history through the dispatcher, as here.
#include <gtest/gtest.h>

#include "core/dispatch.h"
#include "edit/clipboard.h"
#include "edit/history.h"
#include "edit_fixture.h"
#include "model/commands.h"
#include "store/state.h"

namespace {

constexpr int32_t kMiB = 1 << 20;
constexpr int64_t kDiskFree = 16 * kMiB;
const char* const kTooLarge = "This change is too large to keep:\nit can not be undone.";

class HistoryBudgetTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        pc::dos_set_free_bytes(kDiskFree);
    }
    void undo() { ASSERT_EQ(dispatch(kCmdUndo, kTypeOther), 1); }
    void redo() { ASSERT_EQ(dispatch(kCmdRedo, kTypeOther), 1); }
};

TEST_F(HistoryBudgetTest, TheOldestStepGoesWhenTheBudgetIsFull) {
    // Steps of 1.5 MiB against a budget of a quarter of 14.5 MiB: two fit, three do not.
    const int s = load(noise(3 * kMiB / 2));
    ASSERT_EQ(edit(kCmdReverse), 0);
    const Bytes first = bytesof(s);
    ASSERT_EQ(edit(kCmdAmigaPc), 0);
    ASSERT_EQ(edit(kCmdBoostHigh), 0);
    EXPECT_TRUE(dialogs.messages.empty());
    undo();
    undo();
    EXPECT_EQ(firstdiff(bytesof(s), first), -1);
    undo();
    EXPECT_EQ(firstdiff(bytesof(s), first), -1) << "the first step was dropped";
}

// A new change drops the redo steps: when the budget is full they go before an older step.
TEST_F(HistoryBudgetTest, AChangeAfterAnUndoDropsTheRedoBeforeAnOlderStep) {
    const Bytes b = noise(3 * kMiB / 2);
    const int s = load(b);
    ASSERT_EQ(edit(kCmdReverse), 0);
    ASSERT_EQ(edit(kCmdAmigaPc), 0);
    undo();
    ASSERT_EQ(edit(kCmdBoostHigh), 0);
    EXPECT_TRUE(dialogs.messages.empty());
    const Bytes boosted = bytesof(s);
    undo();
    undo();
    EXPECT_EQ(firstdiff(bytesof(s), b), -1) << "the Reverse's step was kept";
    redo();
    redo();
    EXPECT_EQ(firstdiff(bytesof(s), boosted), -1);
}

// An effect stopped part way and undone leaves a redo step that shares the chunks it did not
// reach with the sample. A ZERO too large to keep writes those in place once the redo step
// has given them up (chunk by chunk, not through spans), and no chunk is left held by no one.
TEST_F(HistoryBudgetTest, AChangeTooLargeToKeepAfterAnUndoLeavesNoChunkBehind) {
    const Bytes b = noise(4 * kMiB);
    const int s = load(b, 0, 2 * kMiB - 1);
    dialogs.escapeat = 2;
    ASSERT_EQ(edit(kCmdAmigaPc), 0);
    ASSERT_NE(firstdiff(bytesof(s), b), -1) << "the effect changed some bytes";
    undo();
    ASSERT_EQ(firstdiff(bytesof(s), b), -1);
    ASSERT_GT(vmkeptbytes(), 0);
    dialogs.reset();
    store.SampleTable[s].AreaEnd = store.SampleTable[s].Size - 1;
    ASSERT_EQ(edit(kCmdZero, {}, {1}), 0);
    EXPECT_EQ(dialogs.messages, Strings{kTooLarge});
    EXPECT_EQ(bytesof(s), Bytes(b.size(), kSilence));
    EXPECT_EQ(vmkeptbytes(), 0);
}

TEST_F(HistoryBudgetTest, AChangeLargerThanTheBudgetRunsButCanNotBeUndone) {
    // 4 MiB against a quarter of 12 MiB.
    const Bytes b = noise(4 * kMiB);
    const int s = load(b, 1000, 2000);
    ASSERT_EQ(edit(kCmdZero, {}, {1}), 0);
    const Bytes zeroed = bytesof(s);
    // Declined, a change too large to keep neither warns nor takes the steps before it.
    store.SampleTable[s].AreaStart = 0;
    store.SampleTable[s].AreaEnd = store.SampleTable[s].Size - 1;
    ASSERT_EQ(edit(kCmdRemoveArea, {}, {0}), 0);
    EXPECT_TRUE(dialogs.messages.empty());
    undo();
    EXPECT_EQ(firstdiff(bytesof(s), b), -1);
    redo();
    // Run, it says it can not be undone, and the ZERO before it goes too.
    store.SampleTable[s].AreaStart = store.SampleTable[s].AreaEnd = -1;
    ASSERT_EQ(edit(kCmdReverse), 0);
    EXPECT_EQ(dialogs.messages, Strings{kTooLarge});
    const Bytes reversed = bytesof(s);
    EXPECT_EQ(firstdiff(reversed, Bytes(zeroed.rbegin(), zeroed.rend())), -1);
    undo();
    EXPECT_EQ(firstdiff(bytesof(s), reversed), -1);
}

}  // namespace
