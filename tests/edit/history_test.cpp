// The undo history beside the edits' failures: an effect stopped half way, commands that were
// declined or cancelled, and an undo that finds no room in the store.
#include <gtest/gtest.h>

#include "edit/clipboard.h"
#include "edit/history.h"
#include "edit_fixture.h"

namespace {

constexpr int16_t kReverse = 1011, kSetVolume = 1002;

class HistoryTest : public EditTest {};

TEST_F(HistoryTest, AnEffectStoppedHalfWayIsUndoneWhole) {
    const Bytes b = noise(kLong);
    const int s = load(b);
    dialogs.escapeat = 2;
    ASSERT_EQ(edit(kReverse), 0);
    ASSERT_EQ(dialogs.messages, Strings{"Operation aborted.\nSample may be partially corrupted"});
    ASSERT_NE(firstdiff(bytesof(s), b), -1) << "the effect changed some bytes";
    EXPECT_EQ(historystep(kUndo), 1);
    EXPECT_EQ(firstdiff(bytesof(s), b), -1);
}

TEST_F(HistoryTest, DeclinedAndCancelledCommandsMakeNoStep) {
    const Bytes b = noise(kLong);
    const int s = load(b, 1000, 40000);
    ASSERT_EQ(edit(kReverse), 0);
    const Bytes reversed = bytesof(s);
    ASSERT_EQ(edit(kZero, {}, {0}), 0);
    ASSERT_EQ(edit(kRemove, {}, {0}), 0);
    ASSERT_EQ(edit(kPasteZero, {""}), 0);
    ASSERT_EQ(edit(kSetVolume), 0);  // no number: the prompt is cancelled
    ASSERT_EQ(firstdiff(bytesof(s), reversed), -1);
    // The one undo there is to make goes to the Reverse.
    EXPECT_EQ(historystep(kUndo), 1);
    EXPECT_EQ(firstdiff(bytesof(s), b), -1);
}

TEST_F(HistoryTest, AnUndoWithoutRoomInTheStoreLeavesEverythingAsItWas) {
    const Bytes b = noise(kLong);
    const int s = load(b, 100, kLong - 100);
    ASSERT_EQ(edit(kCut), 0);
    const Bytes cut = bytesof(s);
    ASSERT_LT(cut.size(), b.size());
    pc::dos_set_free_bytes(0);
    dialogs.reset();
    EXPECT_EQ(historystep(kUndo), 1);
    EXPECT_EQ(dialogs.messages, Strings{"Out of memory!\nThe step was left as it is."});
    EXPECT_EQ(firstdiff(bytesof(s), cut), -1);
    EXPECT_EQ(SampleTable[s].AreaStart, -1);
    // With room again, the step is still there to undo.
    pc::dos_set_free_bytes(kPlentyFree);
    EXPECT_EQ(historystep(kUndo), 1);
    EXPECT_EQ(firstdiff(bytesof(s), b), -1);
    EXPECT_EQ(SampleTable[s].AreaStart, 100);
    EXPECT_EQ(SampleTable[s].AreaEnd, kLong - 100);
}

}  // namespace
