// PASTE, PASTE ZERO, ZERO, MIX and SAVE AREA, against plain vector models.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "edit/mix.h"
#include "edit_fixture.h"
#include "model/app.h"
#include "model/commands.h"
#include "model/config.h"
#include "pc/dos.h"
#include "store/state.h"
#include "support/case_name.h"

namespace {

struct PasteCase {
    int32_t size, pos, clip;
};

// Insertion points and lengths that put the chunk boundaries of source and destination at
// every kind of offset from each other.
const PasteCase kPastes[] = {
    {3, 0, 5},
    {kLong, 0, 100},
    {kLong, 16384, 16384},
    {kLong, 16383, 20000},
    {kLong, 30000, 1},
    {kLong, 40000, 3 * 16384 + 7},
    {kLong, kLong, 500},  // at the end: nothing moves
    {16384, 16384, 16384},
    {0, 0, 17000},
};

class PasteTest : public EditTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteTest, PasteInsertsTheClipboardAtPos) {
    PasteCase c = GetParam();
    Bytes b = noise(size_t(c.size)), cb = noise(size_t(c.clip), 5);
    int s = load(b);
    store.SampleTable[s].Pos = c.pos;
    clip(cb);
    ASSERT_EQ(edit(kCmdPaste), 0);
    Bytes want = b;
    want.insert(want.begin() + c.pos, cb.begin(), cb.end());
    EXPECT_EQ(store.SampleTable[s].Size, int32_t(want.size()));
    EXPECT_EQ(firstdiff(bytesof(s), want), -1);
    EXPECT_EQ(store.SampleTable[s].AreaStart, c.pos);
    EXPECT_EQ(store.SampleTable[s].AreaEnd, c.pos + c.clip - 1);
    EXPECT_EQ(firstdiff(bytesof(kClipboard), cb), -1);
    EXPECT_TRUE(dialogs.messages.empty());
    bool moved = false;
    for (const std::string& p : dialogs.progress) moved |= p.rfind("Processing,..\n", 0) == 0;
    EXPECT_EQ(moved, c.pos < c.size);
}

TEST_P(PasteTest, PasteZeroInsertsSilence) {
    PasteCase c = GetParam();
    Bytes b = noise(size_t(c.size));
    int s = load(b);
    store.SampleTable[s].Pos = c.pos;
    ASSERT_EQ(edit(kCmdPasteZero, {std::to_string(c.clip)}), 0);
    EXPECT_EQ(dialogs.textprompts, Strings{"How many bytes of silence to add?"});
    Bytes want = b;
    want.insert(want.begin() + c.pos, size_t(c.clip), 128);
    EXPECT_EQ(firstdiff(bytesof(s), want), -1);
    EXPECT_EQ(store.SampleTable[s].AreaEnd, c.pos + c.clip - 1);
    EXPECT_TRUE(dialogs.questions.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PasteTest, ::testing::ValuesIn(kPastes), [](const auto& i) {
    return testsupport::case_name("size", i.param.size, "at", i.param.pos, "clip", i.param.clip);
});

using PasteCommandTest = EditTest;

TEST_F(PasteCommandTest, LoopPointsAfterPosMove) {
    int s = load(noise(kLong));
    store.SampleTable[s].Pos = 20000;
    loop(s, 20000, 20001);  // exactly at Pos: stays
    clip(noise(300));
    ASSERT_EQ(edit(kCmdPaste), 0);
    EXPECT_EQ(store.SampleTable[s].Header.LoopStart(), 20000);
    EXPECT_EQ(store.SampleTable[s].Header.LoopEnd(), 20301);
}

TEST_F(PasteCommandTest, Refusals) {
    int s = load(noise(100));
    ASSERT_EQ(edit(kCmdPaste), 0);
    ASSERT_EQ(edit(kCmdMix), 0);
    for (std::string n : {"0", "-5", "abc", ""}) ASSERT_EQ(edit(kCmdPasteZero, {n}), 0);
    EXPECT_EQ(dialogs.messages,
              (Strings{"Nothing in clipboard to paste.\n", "Nothing in clipboard to mix.", "Amount must be over zero.",
                       "Amount must be over zero.", "Amount must be over zero.", "Amount must be over zero."}));
    EXPECT_EQ(bytesof(s), noise(100));
}

TEST_F(PasteCommandTest, LargeSilenceAsksFirst) {
    int s = load(noise(10));
    ASSERT_EQ(edit(kCmdPasteZero, {"100000"}), 0);
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(store.SampleTable[s].Size, 100010);
    ASSERT_EQ(edit(kCmdPasteZero, {"100001"}, {0}), 0);
    EXPECT_EQ(dialogs.questions, Strings{"Are you sure you want to add 100001 bytes?"});
    EXPECT_EQ(store.SampleTable[s].Size, 100010);
    ASSERT_EQ(edit(kCmdPasteZero, {"100001 bytes"}, {1}), 0);
    EXPECT_EQ(store.SampleTable[s].Size, 200011);
}

TEST_F(PasteCommandTest, OutOfMemoryLeavesTheSampleAsItWas) {
    Bytes b = noise(kLong);
    int s = load(b, 5, 6);
    store.SampleTable[s].Pos = 100;
    loop(s, 200, 300);
    clip(noise(16000));  // fits the clipboard's one chunk
    pc::dos_set_free_bytes(0);
    // The message says the sample was left alone (it used to say it may be corrupted).
    const std::string unchanged = "Out of memory!\nOperation aborted.\nThe sample is unchanged.";
    for (std::string huge : {"50000", "99999999999999999999"}) {
        dialogs.reset();
        ASSERT_EQ(edit(kCmdPasteZero, {huge}, {1}), 0);
        EXPECT_EQ(dialogs.progress.back(), unchanged);
    }
    ASSERT_EQ(edit(kCmdPaste), 0);
    EXPECT_EQ(dialogs.progress.back(), unchanged);
    const SampleSlot& slot = store.SampleTable[s];
    EXPECT_EQ(slot.Size, kLong);
    EXPECT_LE(slot.Size, chainlength(s) * 16384);
    EXPECT_EQ(slot.AreaStart, 5);
    EXPECT_EQ(slot.Header.LoopEnd(), 300);
    EXPECT_EQ(firstdiff(bytesof(s), b), -1);
}

// Chunks or more: the bytes after Pos would move with new chunks, which are not to be had.
TEST_F(PasteCommandTest, OutOfMemoryForChunksLeavesTheSampleAsItWas) {
    const Bytes b = noise(kLong);
    const int s = load(b);
    store.SampleTable[s].Pos = 100;
    clip(noise(3 * 16384 + 7));
    pc::dos_set_free_bytes(0);
    ASSERT_EQ(edit(kCmdPaste), 0);
    EXPECT_EQ(dialogs.progress.back(), "Out of memory!\nOperation aborted.\nThe sample is unchanged.");
    EXPECT_EQ(store.SampleTable[s].Size, kLong);
    EXPECT_EQ(firstdiff(bytesof(s), b), -1);
}

TEST_F(PasteCommandTest, EscapeDuringTheMoveKeepsTheNewSize) {
    int s = load(noise(kLong));
    clip(noise(10));
    dialogs.escapeat = 2;
    ASSERT_EQ(edit(kCmdPaste), 0);
    EXPECT_EQ(dialogs.messages, Strings{"Operation aborted.\nSample may be partially corrupted"});
    EXPECT_EQ(store.SampleTable[s].Size, kLong + 10);
    EXPECT_LE(store.SampleTable[s].Size, chainlength(s) * 16384);
}

// A paste stopped at any report, in memory whose free slots held another sample's bytes: the
// new chunks put in for the gap come with what their memory last held, and none of that shows;
// every byte of the sample is one it or the clipboard held, or silence.
class StoppedPasteTest : public EditTest {
protected:
    long long memory_bytes() const override { return 64 << 20; }
    // Bytes that never take the value the freed slots hold.
    static Bytes without(Bytes b) {
        for (uint8_t& x : b)
            if (x == kFreed) x = kFreed + 1;
        return b;
    }
    static constexpr uint8_t kFreed = 9;
};

TEST_F(StoppedPasteTest, TheGapNeverHoldsBytesOfAnotherPlace) {
    const Bytes b = without(noise(kLong)), cb = without(noise(3 * 16384 + 7, 5));
    for (int16_t id : {kCmdPaste, kCmdPasteZero}) {
        for (int stop = 1;; ++stop) {
            SCOPED_TRACE(id);
            SCOPED_TRACE(stop);
            TearDown();
            SetUp();
            const int freed = sample(8 * 16384, kFreed);
            const int s = load(b);
            smpclear(freed);
            clip(cb);
            store.SampleTable[s].Pos = 100;
            dialogs.escapeat = stop;
            ASSERT_EQ(edit(id, {std::to_string(cb.size())}), 0);
            const Bytes got = bytesof(s);
            EXPECT_EQ(std::count(got.begin(), got.end(), kFreed), 0);
            if (dialogs.messages.empty()) break;  // ran to its end
            if (HasFailure()) return;
        }
    }
}

TEST_F(PasteCommandTest, ZeroSilencesTheArea) {
    Bytes b = noise(kLong);
    int s = load(b, 16000, kLong);
    ASSERT_EQ(edit(kCmdZero, {}, {0}), 0);
    EXPECT_EQ(bytesof(s), b);
    ASSERT_EQ(edit(kCmdZero, {}, {1}), 0);
    EXPECT_EQ(dialogs.questions.back(), "Are you sure you want to zero\nthe marked area?");
    Bytes want = b;
    std::fill(want.begin() + 16000, want.end(), 128);
    EXPECT_EQ(firstdiff(bytesof(s), want), -1);
    EXPECT_EQ(store.SampleTable[s].Size, kLong);
    EXPECT_EQ(dialogs.progress.front(), "Processing...\n50% done");
}

TEST_F(PasteCommandTest, MixSaturatesAcrossChunks) {
    Bytes b = noise(kLong), cb = noise(40000, 9);
    cb[0] = 0;  // full-scale negative
    int s = load(b);
    store.SampleTable[s].Pos = 10000;
    clip(cb);
    switches.mixvolpaste = 300;
    switches.mixvolsample = 100;
    ASSERT_EQ(edit(kCmdMix), 0);
    Bytes want = b;
    for (size_t i = 0; i < cb.size(); ++i) {
        int v = (b[10000 + i] - 128) + (cb[i] - 128) * 300 / 100;
        want[10000 + i] = uint8_t(std::clamp(v, -128, 127) + 128);
    }
    EXPECT_EQ(firstdiff(bytesof(s), want), -1);
    EXPECT_EQ(byteat(s, 10000), 0);
    switches.mixvolpaste = 100;
}

class SaveAreaTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        cwd = pc::dos_getcwd();
        ASSERT_EQ(pc::dos_chdir(home.path()), 0);
        switches.saveheader = 0;
    }
    void TearDown() override {
        pc::dos_chdir(cwd);
        EditTest::TearDown();
    }
    Bytes file(const std::string& name) {
        std::ifstream in(home.path() + "/" + name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    std::string cwd;
};

TEST_F(SaveAreaTest, WritesTheAreaBelowSize) {
    Bytes b = noise(kLong);
    load(b, 16000, kLong);  // AreaEnd = Size
    ASSERT_EQ(edit(kCmdSaveArea, {"PART.SMP"}), 0);
    EXPECT_EQ(dialogs.textprompts, Strings{"Save area as:    "});
    EXPECT_EQ(firstdiff(file("PART.SMP"), Bytes(b.begin() + 16000, b.end())), -1);
    EXPECT_EQ(store.SampleTable[app.WindowSample[app.ActiveWindow]].AreaEnd, kLong);
}

TEST_F(SaveAreaTest, Refusals) {
    int s = load(noise(100));
    ASSERT_EQ(edit(kCmdSaveArea), 0);
    store.SampleTable[s].AreaStart = 10;
    store.SampleTable[s].AreaEnd = 20;
    store.SampleTable[s].Name = "USED.SMP";
    for (std::string name :
         {std::string(), std::string("sub/part.smp"), std::string(".."), std::string("A\tB"), std::string(256, 'x')})
        ASSERT_EQ(edit(kCmdSaveArea, {name}), 0);
    EXPECT_EQ(dialogs.messages, (Strings{"No area selected to save.", "Illegal filename.", "Illegal filename.",
                                         "Illegal filename.", "Illegal filename.", "Illegal filename."}));
    ASSERT_EQ(edit(kCmdSaveArea, {"used.smp"}), 0);  // a sample's name is no reason to refuse
    EXPECT_EQ(file("used.smp").size(), 11u);
}

}  // namespace
