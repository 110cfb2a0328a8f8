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

using AbortTest = EditTest;

constexpr int32_t kAreaStart = 100;  // the area, and MIX's position, start inside the first chunk
// The first run stops at the first chunk's end; ESC waits at the second progress box.
constexpr int32_t kFirstRunEnd = kChunkBytes;

TEST_F(AbortTest, ACopyLeavesTheSampleUnchanged) {
    for (int16_t id : {kCmdCopy, kCmdCut, kCmdDuplicate}) {
        SCOPED_TRACE(id);
        const Bytes b = noise(kLong);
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
    const Bytes b = noise(kLong), pasted = noise(kLong - kAreaStart, 3);
    switches.mixvolpaste = switches.mixvolsample = 100;
    clip(pasted);
    const int whole = load(b);
    store.SampleTable[whole].Pos = kAreaStart;
    ASSERT_EQ(edit(kCmdMix), 0);
    const Bytes mixed = bytesof(whole);
    struct Case {
        int16_t id;
        Bytes done;  // the bytes the whole command gives from kAreaStart on
    } cases[] = {{kCmdZero, Bytes(kLong, 128)}, {kCmdMix, mixed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const int s = load(b, kAreaStart, kLong - 1);
        store.SampleTable[s].Pos = kAreaStart;
        dialogs.reset();
        dialogs.escapeat = 2;
        ASSERT_EQ(edit(c.id, {}, {1}), 0);
        EXPECT_EQ(dialogs.messages, Strings{"Operation aborted."});
        Bytes want = b;
        for (int32_t at = kAreaStart; at < kFirstRunEnd; ++at) want[size_t(at)] = c.done[size_t(at)];
        EXPECT_EQ(firstdiff(bytesof(s), want), -1);
    }
}

// Opened as a change, ZERO and MIX share the sample's chunks with the undo history, so each
// chunk they write needs a copy first: with room for none the sample is as it was, with room
// for one the first run is done and the rest as it was.
TEST_F(AbortTest, ZeroAndMixOutOfMemorySayWhatTheyLeave) {
    const Bytes b = noise(kLong), pasted = noise(kLong - kAreaStart, 3);
    switches.mixvolpaste = switches.mixvolsample = 100;
    clip(pasted);
    const int whole = load(b);
    store.SampleTable[whole].Pos = kAreaStart;
    ASSERT_EQ(edit(kCmdMix), 0);
    const Bytes mixed = bytesof(whole);
    smpremove(whole);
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
        Bytes want = b;
        const Bytes& done = c.id == kCmdZero ? Bytes(kLong, 128) : mixed;
        for (int32_t at = kAreaStart; at < c.doneto; ++at) want[size_t(at)] = done[size_t(at)];
        EXPECT_EQ(firstdiff(bytesof(s), want), -1);
        smpremove(s);
    }
}

// The bytes MIX stores past the sample's end lie outside it: with no memory for them the
// sample is mixed all the same, and the command ends as it does with room.
TEST_F(AbortTest, MixWithNoRoomPastTheEndMixesTheWholeSample) {
    const Bytes b = noise(kLong), pasted = noise(3 * kChunkBytes, 3);
    switches.mixvolpaste = switches.mixvolsample = 100;
    clip(pasted);
    const int32_t at = kLong - 100;
    const int s = load(b);
    store.SampleTable[s].Pos = at;
    pc::dos_set_free_bytes(0);
    vmfreespace();
    EXPECT_EQ(mix(kCmdMix), 0);
    for (const std::string& shown : dialogs.progress)
        EXPECT_EQ(shown.find("Out of memory"), std::string::npos) << shown;
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.closes, 1);
    Bytes want = b;
    for (int32_t i = at; i < kLong; ++i)
        want[size_t(i)] = uint8_t(clampbyte(want[size_t(i)] + pasted[size_t(i - at)] - 128));
    EXPECT_EQ(firstdiff(bytesof(s), want), -1);
    EXPECT_EQ(store.SampleTable[s].Size, kLong);
}

}  // namespace
