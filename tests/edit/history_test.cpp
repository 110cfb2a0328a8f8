// The undo history beside the edits' failures: an effect stopped half way, commands that were
// declined or cancelled, and an undo that finds no room in the store.
#include <gtest/gtest.h>

#include <cstdio>

#include "edit/clipboard.h"
#include "edit/history.h"
#include "edit_fixture.h"
#include "model/commands.h"
#include "pc/dos.h"
#include "store/chunkchain.h"
#include "store/state.h"

namespace {

enum class Place { SwapFile, Ems, Memory };

// On the swap file, in EMS, where a sample's two places map into two frame pages, and in memory.
class HistoryTest : public EditTest, public ::testing::WithParamInterface<Place> {
protected:
    int ems_pages() const override { return GetParam() == Place::Ems ? 1024 : 0; }
    long long memory_bytes() const override { return GetParam() == Place::Memory ? 16 << 20 : 0; }
};

TEST_P(HistoryTest, CutAndPasteStepBackAndForth) {
    const Bytes b = noise(kLong);
    const int s = load(b, 100, 40000);
    ASSERT_EQ(edit(kCmdCut), 0);
    const Bytes cut = bytesof(s);
    store.SampleTable[s].Pos = 5000;
    ASSERT_EQ(edit(kCmdPaste), 0);
    const Bytes pasted = bytesof(s);
    ASSERT_EQ(pasted.size(), b.size());
    for (const Bytes* state : {&cut, &b}) {
        EXPECT_EQ(historystep(kCmdUndo), 1);
        EXPECT_EQ(firstdiff(bytesof(s), *state), -1);
    }
    for (const Bytes* state : {&cut, &pasted}) {
        EXPECT_EQ(historystep(kCmdRedo), 1);
        EXPECT_EQ(firstdiff(bytesof(s), *state), -1);
    }
    EXPECT_LE(store.SampleTable[s].Size, chainlength(s) * kChunkBytes);
}

// A step that gives bytes back and moves the rest copies them a run at a time, each run after
// the status box (which runs the pump while a step of hundreds of MiB is applied). Less than a
// chunk: the bytes are copied, not moved with their chunks.
TEST_P(HistoryTest, AStepThatCopiesBytesShowsItsProgress) {
    const Bytes b = noise(kLong);
    const int s = load(b, 100, 5000);
    ASSERT_EQ(edit(kCmdCut), 0);
    const Bytes cut = bytesof(s);
    for (int16_t id : {kCmdUndo, kCmdRedo}) {
        SCOPED_TRACE(id);
        dialogs.reset();
        EXPECT_EQ(historystep(id), 1);
        EXPECT_EQ(firstdiff(bytesof(s), id == kCmdUndo ? b : cut), -1);
        int runs = 0, last = -1;
        for (const std::string& shown : dialogs.progress) {
            int percent = -1;
            if (std::sscanf(shown.c_str(), "Processing...\n%i%% done", &percent) != 1) continue;
            ++runs;
            EXPECT_GE(percent, last);
            EXPECT_LT(percent, 100);
            last = percent;
        }
        EXPECT_GT(runs, 2) << "one box a run";
        EXPECT_GT(last, 50);
        EXPECT_GE(dialogs.closes, 1);
    }
}

TEST_P(HistoryTest, AnEffectStoppedHalfWayIsUndoneWhole) {
    // Long enough for the walk to take several runs, whatever a run reaches.
    const Bytes b = noise(4 * kSpanChunks * kChunkBytes);
    const int s = load(b);
    dialogs.escapeat = 2;
    ASSERT_EQ(edit(kCmdReverse), 0);
    ASSERT_EQ(dialogs.messages, Strings{"Operation aborted.\nSample may be partially corrupted"});
    ASSERT_NE(firstdiff(bytesof(s), b), -1) << "the effect changed some bytes";
    EXPECT_EQ(historystep(kCmdUndo), 1);
    EXPECT_EQ(firstdiff(bytesof(s), b), -1);
}

TEST_P(HistoryTest, DeclinedAndCancelledCommandsMakeNoStep) {
    const Bytes b = noise(kLong);
    const int s = load(b, 1000, 40000);
    ASSERT_EQ(edit(kCmdReverse), 0);
    const Bytes reversed = bytesof(s);
    ASSERT_EQ(edit(kCmdZero, {}, {0}), 0);
    ASSERT_EQ(edit(kCmdRemoveArea, {}, {0}), 0);
    ASSERT_EQ(edit(kCmdPasteZero, {""}), 0);
    ASSERT_EQ(edit(kCmdSetVolume), 0);  // no number: the prompt is cancelled
    ASSERT_EQ(firstdiff(bytesof(s), reversed), -1);
    // The one undo there is to make goes to the Reverse.
    EXPECT_EQ(historystep(kCmdUndo), 1);
    EXPECT_EQ(firstdiff(bytesof(s), b), -1);
}

TEST_P(HistoryTest, AnUndoWithoutRoomInTheStoreLeavesEverythingAsItWas) {
    const Bytes b = noise(kLong);
    const int s = load(b, 100, kLong - 100);
    ASSERT_EQ(edit(kCmdCut), 0);
    const Bytes cut = bytesof(s);
    ASSERT_LT(cut.size(), b.size());
    // Every free chunk taken, a chunk at a time.
    ChunkChain ballast;
    while (chainreserve(ballast, ballast.capacity() + kChunkBytes)) {
    }
    dialogs.reset();
    EXPECT_EQ(historystep(kCmdUndo), 1);
    EXPECT_EQ(dialogs.messages, Strings{"Out of memory!\nThe step was left as it is."});
    EXPECT_EQ(firstdiff(bytesof(s), cut), -1);
    EXPECT_EQ(store.SampleTable[s].AreaStart, -1);
    // With room again, the step is still there to undo.
    chaintrim(ballast, 0);
    EXPECT_EQ(historystep(kCmdUndo), 1);
    EXPECT_EQ(firstdiff(bytesof(s), b), -1);
    EXPECT_EQ(store.SampleTable[s].AreaStart, 100);
    EXPECT_EQ(store.SampleTable[s].AreaEnd, kLong - 100);
}

// The chunks the store can still take.
int32_t room() {
    ChunkChain probe;
    while (chainreserve(probe, probe.capacity() + kChunkBytes, true)) {
    }
    const auto n = int32_t(probe.chunks.size());
    chaintrim(probe, 0);
    return n;
}

// After an undo the redo step holds the change's copies until a new change drops it. A PASTE
// that needs more chunks than are free beside them, but no more than they give back, runs:
// the redo step gives its chunks back before the PASTE takes its first. The budget (a quarter
// of the free store and the history) keeps the redo step: the room is the store's.
TEST_P(HistoryTest, AChangeAfterAnUndoHasTheRoomTheRedoHeld) {
    constexpr int32_t kSampleChunks = 8, kFreeChunks = 3 * kSampleChunks, kClipChunks = kFreeChunks + 4;
    // A small disk, so that the ballast below is quick to take on the swap file too.
    pc::dos_set_free_bytes(int64_t(24) << 20);
    const Bytes b = noise(kSampleChunks * kChunkBytes), c = noise(kClipChunks * kChunkBytes, 9);
    const int s = load(b);
    clip(c);
    ASSERT_EQ(edit(kCmdReverse), 0);
    EXPECT_EQ(historystep(kCmdUndo), 1);
    // A sample of every chunk the store has left, then of all but kFreeChunks.
    const int ballast = sample(0);
    for (int32_t at = 0, remaining; chunkaccess(1, ballast, at, &remaining, Access::Write); at += kChunkBytes) {
    }
    while (room() < kFreeChunks) chunkfree(store.SampleTable[ballast].Chunks.back());
    const int64_t figure = vmfreespace();
    dialogs.reset();
    store.SampleTable[s].Pos = 0;
    ASSERT_EQ(edit(kCmdPaste), 0);
    EXPECT_EQ(dialogs.progress.back().rfind("Processing...", 0), 0u) << dialogs.progress.back();
    Bytes pasted = c;
    pasted.insert(pasted.end(), b.begin(), b.end());
    EXPECT_EQ(firstdiff(bytesof(s), pasted), -1);
    // The Memory panel's figures: the redo's chunks back, the PASTE's taken.
    EXPECT_EQ(vmfreespace(), figure + int64_t(kSampleChunks - kClipChunks) * kChunkBytes);
    removesample(ballast);
    EXPECT_EQ(historystep(kCmdUndo), 1);
    EXPECT_EQ(firstdiff(bytesof(s), b), -1);
    EXPECT_EQ(historystep(kCmdRedo), 1);
    EXPECT_EQ(firstdiff(bytesof(s), pasted), -1);
}

TEST_P(HistoryTest, TheModifiedFlagSaysWhetherTheBytesDifferFromTheFile) {
    const int s = load(noise(kLong));
    const bool& modified = store.SampleTable[s].Modified;
    ASSERT_EQ(edit(kCmdReverse), 0);
    ASSERT_TRUE(modified);
    historystep(kCmdUndo);
    EXPECT_FALSE(modified) << "back to the file's bytes";
    historystep(kCmdRedo);
    EXPECT_TRUE(modified);
    // Saved as reversed: the bytes before the Reverse are no longer the file's.
    samplesaved(s);
    historystep(kCmdUndo);
    EXPECT_TRUE(modified);
    historystep(kCmdRedo);
    EXPECT_FALSE(modified);
}

INSTANTIATE_TEST_SUITE_P(Stores, HistoryTest, ::testing::Values(Place::SwapFile, Place::Ems, Place::Memory),
                         [](const auto& i) {
                             return i.param == Place::Ems ? "Ems" : i.param == Place::Memory ? "Memory" : "SwapFile";
                         });

}  // namespace
