// COPY, CUT, REMOVE and DUPLICATE over areas that cross chunk boundaries, against a plain
// vector model of each edit.
#include "edit_fixture.h"
#include "model/app.h"
#include "model/commands.h"
#include "store/state.h"
#include "support/case_name.h"

namespace {

struct AreaCase {
    int32_t start, end;   // as marked
    int32_t first, last;  // the bytes taken: those below Size, in order
};

// kLong is three chunks and 1234 bytes.
const AreaCase kAreas[] = {
    {10, 19, 10, 19},
    {16000, 40000, 16000, 40000},
    {16384, 32767, 16384, 32767},
    {0, kLong - 1, 0, kLong - 1},
    {kLong - 100, kLong, kLong - 100, kLong - 1},  // AreaEnd = Size: the byte at Size is not the sample's
    {40000, 16000, 16000, 40000},                  // ends not yet put in order
};

class ClipboardTest : public EditTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(ClipboardTest, CopyFillsTheClipboardWithTheArea) {
    AreaCase c = GetParam();
    Bytes b = noise(kLong);
    int s = load(b, c.start, c.end);
    clip(noise(70000, 3));  // replaced, not added to
    ASSERT_EQ(edit(kCmdCopy), 0);
    Bytes want(b.begin() + c.first, b.begin() + c.last + 1);
    EXPECT_EQ(store.SampleTable[kClipboard].Size, int32_t(want.size()));
    EXPECT_EQ(firstdiff(bytesof(kClipboard), want), -1);
    EXPECT_EQ(store.SampleTable[kClipboard].AreaStart, -1);
    EXPECT_EQ(store.SampleTable[kClipboard].Pos, 0);
    EXPECT_EQ(store.SampleTable[kClipboard].Header.Rate(), 11025) << "the area's rate, as a save writes it";
    EXPECT_EQ(firstdiff(bytesof(s), b), -1);
    EXPECT_EQ(store.SampleTable[s].AreaStart, c.start);
    EXPECT_EQ(dialogs.progress.front(), "Processing...\n" + std::to_string(100 / want.size()) + "% done");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_P(ClipboardTest, CutTakesTheAreaOut) {
    AreaCase c = GetParam();
    Bytes b = noise(kLong);
    int s = load(b, c.start, c.end);
    ASSERT_EQ(edit(kCmdCut), 0);
    Bytes taken(b.begin() + c.first, b.begin() + c.last + 1);
    Bytes left = b;
    left.erase(left.begin() + c.first, left.begin() + c.last + 1);
    EXPECT_EQ(firstdiff(bytesof(kClipboard), taken), -1);
    EXPECT_EQ(store.SampleTable[s].Size, int32_t(left.size()));
    EXPECT_EQ(firstdiff(bytesof(s), left), -1);
    EXPECT_EQ(store.SampleTable[s].Pos, c.first);
    EXPECT_EQ(store.SampleTable[s].AreaStart, -1);
    // Both the cut sample's window and the clipboard's are drawn anew.
    EXPECT_EQ(app.WindowDirty & 4, 4);
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST_P(ClipboardTest, RemoveAsksAndLeavesTheClipboardAlone) {
    AreaCase c = GetParam();
    Bytes b = noise(kLong);
    int s = load(b, c.start, c.end);
    clip(Bytes{1, 2, 3});
    ASSERT_EQ(edit(kCmdRemoveArea, {}, {1}), 0);
    EXPECT_EQ(dialogs.questions, Strings{"Are you sure you want to remove\nthe marked area?"});
    Bytes left = b;
    left.erase(left.begin() + c.first, left.begin() + c.last + 1);
    EXPECT_EQ(firstdiff(bytesof(s), left), -1);
    EXPECT_EQ(store.SampleTable[s].Pos, c.first);
    EXPECT_EQ(bytesof(kClipboard), (Bytes{1, 2, 3}));
    // The shift's progress counts from 50% to 100% (the trim shows its own text).
    for (const std::string& p : dialogs.progress) {
        if (p.rfind("Processing...\n", 0) != 0) continue;
        int percent = std::atoi(p.c_str() + p.find('\n') + 1);
        EXPECT_GE(percent, 50);
        EXPECT_LE(percent, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Areas, ClipboardTest, ::testing::ValuesIn(kAreas), [](const auto& i) {
    return testsupport::case_name("from", i.param.start, "to", i.param.end);
});

using EditCommandTest = EditTest;

TEST_F(EditCommandTest, CopyOfTheExampleArea) {
    Bytes b = noise(40);
    int s = load(b, 10, 19);
    ASSERT_EQ(edit(kCmdCopy), 0);
    EXPECT_EQ(bytesof(kClipboard), Bytes(b.begin() + 10, b.begin() + 20));
    ASSERT_EQ(edit(kCmdCut), 0);
    EXPECT_EQ(store.SampleTable[s].Size, 30);
    EXPECT_EQ(byteat(s, 10), b[20]);
    EXPECT_EQ(store.SampleTable[s].Pos, 10);
}

TEST_F(EditCommandTest, CopyWithoutAnAreaChangesNothing) {
    load(noise(100));
    clip(Bytes{9, 9});
    ASSERT_EQ(edit(kCmdCopy), 0);
    EXPECT_EQ(bytesof(kClipboard), (Bytes{9, 9}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(EditCommandTest, RemoveAnsweredNoChangesNothing) {
    Bytes b = noise(30000);
    int s = load(b, 100, 20000);
    ASSERT_EQ(edit(kCmdRemoveArea, {}, {0}), 0);
    EXPECT_EQ(bytesof(s), b);
    EXPECT_EQ(store.SampleTable[s].AreaStart, 100);
}

struct LoopCase {
    int32_t start, end;        // before
    int32_t newstart, newend;  // after removing 16000..40000 (24001 bytes)
};

class RemoveLoopTest : public EditTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(RemoveLoopTest, LoopPointsFollowTheRemoval) {
    LoopCase c = GetParam();
    int s = load(noise(kLong), 16000, 40000);
    loop(s, c.start, c.end);
    ASSERT_EQ(edit(kCmdRemoveArea, {}, {1}), 0);
    EXPECT_EQ(store.SampleTable[s].Header.LoopStart(), c.newstart);
    EXPECT_EQ(store.SampleTable[s].Header.LoopEnd(), c.newend);
}

INSTANTIATE_TEST_SUITE_P(Points, RemoveLoopTest,
                         ::testing::Values(LoopCase{100, 15999, 100, 15999},      // before: stay
                                           LoopCase{40001, 50000, 16000, 25999},  // after: move down
                                           LoopCase{100, 45000, 100, 20999},      // around the area
                                           LoopCase{16000, 40000, 16000, 16000},  // on its ends
                                           LoopCase{20000, 30000, 16000, 16000},  // inside: to AreaStart
                                           LoopCase{15000, 39999, 15000, 16000}),
                         [](const auto& i) {
                             return testsupport::case_name("loop", i.param.start, "to", i.param.end);
                         });

TEST_F(EditCommandTest, CutMovesInnerLoopPointsToo) {
    int s = load(noise(kLong), 16000, 40000);
    loop(s, 17000, 45000);
    ASSERT_EQ(edit(kCmdCut), 0);
    EXPECT_EQ(store.SampleTable[s].Header.LoopStart(), 16000);
    EXPECT_EQ(store.SampleTable[s].Header.LoopEnd(), 20999);
}

TEST_F(EditCommandTest, EscapeDuringCopyLeavesTheClipboardEmpty) {
    int s = load(noise(kLong), 0, kLong - 1);
    clip(noise(500));
    dialogs.escapeat = 2;
    ASSERT_EQ(edit(kCmdCut), 0);
    EXPECT_EQ(dialogs.messages, Strings{"Operation aborted.\nThe sample is unchanged."});
    EXPECT_EQ(store.SampleTable[kClipboard].Size, 0);
    EXPECT_EQ(store.SampleTable[s].Size, kLong);  // CUT never got to the removal
    EXPECT_EQ(dialogs.closes, 0);                 // no trim after ESC
}

TEST_F(EditCommandTest, EscapeDuringTheShiftKeepsTheNewSize) {
    int s = load(noise(kLong), 100, 200);
    dialogs.escapeat = 1;
    ASSERT_EQ(edit(kCmdRemoveArea, {}, {1}), 0);
    EXPECT_EQ(dialogs.messages, Strings{"Operation aborted.\nSample may be partially corrupted"});
    EXPECT_EQ(store.SampleTable[s].Size, kLong - 101);
}

TEST_F(EditCommandTest, CopyOutOfMemoryStopsWithTheClipboardEmpty) {
    Bytes b = noise(kLong);
    int s = load(b, 0, kLong - 1);
    pc::dos_set_free_bytes(0);  // the clipboard cannot grow beyond its one chunk
    ASSERT_EQ(edit(kCmdCopy), 0);
    // The sample is only read: the words say it is as it was.
    EXPECT_EQ(dialogs.progress.back(), "Out of memory!\nOperation aborted.\nThe sample is unchanged.");
    EXPECT_EQ(store.SampleTable[kClipboard].Size, 0);
    EXPECT_EQ(bytesof(s), b);
}

TEST_F(EditCommandTest, DuplicateMakesANewSampleOfTheArea) {
    Bytes b = noise(kLong);
    int s = load(b, 16000, 40000);
    clip(Bytes{1, 2, 3});
    app.ListsDirty = 0;
    ASSERT_EQ(edit(kCmdDuplicate, {"PART"}), 0);
    EXPECT_EQ(dialogs.textprompts, Strings{"Enter new name for the area:"});
    int d = s + 1;
    EXPECT_EQ(store.SampleTable[d].Name, "PART");
    EXPECT_EQ(store.SampleTable[d].Header.Rate(), 11025);
    EXPECT_EQ(firstdiff(bytesof(d), Bytes(b.begin() + 16000, b.begin() + 40001)), -1);
    EXPECT_EQ(store.SampleTable[kClipboard].Size, 0);  // emptied all the same
    EXPECT_EQ(app.ListsDirty, 255);
    EXPECT_EQ(firstdiff(bytesof(s), b), -1);
}

TEST_F(EditCommandTest, DuplicateRefusals) {
    int s = load(noise(100), 0, 50);
    store.SampleTable[s].Name = "TAKEN";
    ASSERT_EQ(edit(kCmdDuplicate, {"TAKEN"}), 0);
    ASSERT_EQ(edit(kCmdDuplicate, {""}), 0);
    EXPECT_EQ(dialogs.messages, Strings{"Sample of specified name already exists.\nDuplication failed."});
    for (int i = s + 1; i < kSlots; ++i) smpnew();
    ASSERT_EQ(edit(kCmdDuplicate, {"NEW"}), 0);
    EXPECT_EQ(dialogs.messages.back(), "No more samples can be created.\nDuplication failed.");
}

TEST_F(EditCommandTest, TheChecksComeFirst) {
    load(noise(100), 0, 50);
    app.WindowSample[app.ActiveWindow] = kClipboard;
    store.SampleTable[kClipboard].AreaStart = -1;
    for (int16_t id : std::initializer_list<int16_t>{kCmdCut, kCmdCopy, kCmdPaste, kCmdMix, kCmdZero, kCmdPasteZero,
                                                     kCmdRemoveArea, kCmdFixArea, kCmdSetVolume}) {
        dialogs.reset();
        ASSERT_EQ(edit(id), 0);
        EXPECT_EQ(dialogs.messages, Strings{"This command can not\nbe used while in clipboard."}) << id;
    }
    dialogs.reset();
    ASSERT_EQ(edit(kCmdSaveArea), 0);  // SAVE AREA may save the clipboard's area
    EXPECT_EQ(dialogs.messages, Strings{"No area selected to save."});
    dialogs.reset();
    ASSERT_EQ(edit(kCmdDuplicate, {"FROMCLIP"}), 0);  // DUPLICATE asks, then finds nothing to take
    EXPECT_TRUE(dialogs.messages.empty());

    app.WindowSample[app.ActiveWindow] = kNoSample;
    dialogs.reset();
    ASSERT_EQ(edit(kCmdZero), 0);
    EXPECT_EQ(dialogs.messages, Strings{"Can't modify an empty sample."});
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(EditCommandTest, IdsThatAreNotEditing) {
    load(noise(100));
    // Commands of other folders, and the numbers just outside the editing ones.
    for (int16_t id : std::initializer_list<int16_t>{-1, kCmdViewAll, kCmdBegin, kCmdPlay, kCmdCut - 1,
                                                     kCmdDuplicate + 1, kCmdFirstEffect - 1, kCmdLastEffect + 1})
        EXPECT_EQ(edit(id), -1) << id;
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(app.InfoDirty, 0);
}

TEST_F(EditCommandTest, EffectsRunAfterTheChecks) {
    int s = load(Bytes(100, 100));
    ASSERT_EQ(edit(kCmdAmigaPc), 0);  // Amiga<->PC flips the sign bit
    EXPECT_EQ(bytesof(s), Bytes(100, 228));
}

}  // namespace
