// ESC and running out of memory in the copy, fill and mix loops: the words say what the stopped
// loop leaves, which the sample's bytes show.
#include "edit/clipboard.h"
#include "edit/history.h"
#include "edit/mix.h"
#include "edit_fixture.h"
#include "model/commands.h"
#include "model/config.h"
#include "pc/dos.h"
#include "store/vm.h"

namespace {

constexpr int32_t kAreaStart = 100;  // the area, and MIX's position, start inside the first chunk
// The first run stops at the first chunk's end; ESC waits at the second progress box.
constexpr int32_t kFirstRunEnd = kChunkBytes;

// ZERO's area and MIX's position start at kAreaStart of the sample b; MIX mixes the clipboard
// pasted at full volumes.
class AbortTest : public EditTest {
protected:
    const Bytes b = noise(kLong), pasted = noise(kLong - kAreaStart, 3);
    void SetUp() override {
        EditTest::SetUp();
        switches.mixvolpaste = switches.mixvolsample = 100;
        clip(pasted);
    }
    // b with the bytes from kAreaStart up to end as command id, run whole, leaves them.
    Bytes doneupto(int16_t id, int32_t end) const {
        Bytes want = b;
        for (int32_t at = kAreaStart; at < end; ++at) {
            uint8_t& byte = want[size_t(at)];
            byte = id == kCmdZero ? 128 : uint8_t(clampbyte(byte + pasted[size_t(at - kAreaStart)] - 128));
        }
        return want;
    }
};

TEST_F(AbortTest, ACopyLeavesTheSampleUnchanged) {
    for (int16_t id : {kCmdCopy, kCmdCut, kCmdDuplicate}) {
        SCOPED_TRACE(id);
        const int s = load(b, kAreaStart, kLong - 1);
        dialogs.reset();
        dialogs.escapeat = 2;
        ASSERT_EQ(edit(id, {"PART"}), 0);
        EXPECT_EQ(dialogs.messages, Strings{"Operation aborted.\nThe sample is unchanged."});
        EXPECT_EQ(store.SampleTable[s].Size, kLong);
        EXPECT_EQ(firstdiff(bytesof(s), b), -1);
    }
}

// ZERO and MIX change the bytes where they lie: the first run is done, the rest as it was.
TEST_F(AbortTest, ZeroAndMixKeepTheRunsDoneAndTheRestAsItWas) {
    for (int16_t id : {kCmdZero, kCmdMix}) {
        SCOPED_TRACE(id);
        const int s = load(b, kAreaStart, kLong - 1);
        store.SampleTable[s].Pos = kAreaStart;
        dialogs.reset();
        dialogs.escapeat = 2;
        ASSERT_EQ(edit(id, {}, {1}), 0);
        EXPECT_EQ(dialogs.messages, Strings{"Operation aborted."});
        EXPECT_EQ(firstdiff(bytesof(s), doneupto(id, kFirstRunEnd)), -1);
    }
}

// Opened as a change, ZERO and MIX share the sample's chunks with the undo history, so each
// chunk they write needs a copy first: with room for none the sample is as it was, with room
// for one the first run is done and the rest as it was.
TEST_F(AbortTest, ZeroAndMixOutOfMemorySayWhatTheyLeave) {
    struct Case {
        int16_t id;
        long long free;  // the disk's free bytes once the change is open
        int32_t doneto;  // the bytes from kAreaStart up to here are the command's
        const char* words;
    } cases[] = {
        {kCmdZero, 0, kAreaStart, "Out of memory!\nOperation aborted.\nThe sample is unchanged."},
        {kCmdZero, kMinSwapFree + 1, kFirstRunEnd, "Out of memory!\nOperation aborted."},
        {kCmdMix, 0, kAreaStart, "Out of memory!\nOperation aborted.\nThe sample is unchanged."},
        {kCmdMix, kMinSwapFree + 1, kFirstRunEnd, "Out of memory!\nOperation aborted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " with " + std::to_string(c.free) + " bytes free");
        historyclear();
        pc::dos_set_free_bytes(kPlentyFree);
        const int s = load(b, kAreaStart, kLong - 1);
        store.SampleTable[s].Pos = kAreaStart;
        changebegin(s, kAreaStart, kLong, "ZERO");
        pc::dos_set_free_bytes(c.free);
        vmfreespace();  // the store's figure is the disk's now, whenever it last asked
        dialogs.reset();
        dialogs.answers = {1};
        if (c.id == kCmdZero)
            EXPECT_FALSE(zeroarea());
        else
            EXPECT_EQ(mix(kCmdMix), -1);
        changeend();
        EXPECT_EQ(dialogs.progress.back(), c.words);
        EXPECT_EQ(firstdiff(bytesof(s), doneupto(c.id, c.doneto)), -1);
        smpremove(s);
    }
}

// The bytes MIX stores past the sample's end lie outside it: with no memory for them the
// sample is mixed all the same, and the command ends as it does with room.
TEST_F(AbortTest, MixWithNoRoomPastTheEndMixesTheWholeSample) {
    const int s = load(b);
    store.SampleTable[s].Pos = kAreaStart;
    clip(noise(2 * kLong, 3));  // as pasted, and on past the end into chunks the store cannot make
    pc::dos_set_free_bytes(0);
    vmfreespace();
    EXPECT_EQ(mix(kCmdMix), 0);
    for (const std::string& shown : dialogs.progress)
        EXPECT_EQ(shown.find("Out of memory"), std::string::npos) << shown;
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.closes, 1);
    EXPECT_EQ(firstdiff(bytesof(s), doneupto(kCmdMix, kLong)), -1);
    EXPECT_EQ(store.SampleTable[s].Size, kLong);
}

}  // namespace
