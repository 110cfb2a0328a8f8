// ESC in the copy, fill and mix loops: the words say what the stopped loop leaves, which the
// sample's bytes show.
#include "edit_fixture.h"
#include "model/commands.h"
#include "model/config.h"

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

}  // namespace
