// PASTE past the 16 MiB a DOS store held: the sample grows on the swap file like any other.
#include "edit_fixture.h"
#include "model/app.h"
#include "model/commands.h"
#include "store/state.h"

namespace {

using LargePasteTest = EditTest;

Bytes blockof(int s, int32_t n) {
    Bytes b(static_cast<size_t>(n));
    EXPECT_EQ(vmget(s, 0, b.data(), n), n);
    return b;
}

TEST_F(LargePasteTest, PasteGrowsASamplePastSixteenMiB) {
    constexpr int32_t kMiB = 1 << 20;
    Bytes b = noise(10 * kMiB), cb = noise(7 * kMiB + 3, 5);
    int s = sample(0);
    ASSERT_EQ(vmput(s, 0, b.data(), int32_t(b.size())), int32_t(b.size()));
    store.SampleTable[s].Size = int32_t(b.size());
    store.SampleTable[s].Pos = 3 * kMiB + 5;
    smpview(s);
    app.WindowSample[app.ActiveWindow] = int16_t(s);
    ASSERT_EQ(vmput(kClipboard, 0, cb.data(), int32_t(cb.size())), int32_t(cb.size()));
    store.SampleTable[kClipboard].Size = int32_t(cb.size());

    ASSERT_EQ(edit(kCmdPaste), 0);
    Bytes want = b;
    want.insert(want.begin() + 3 * kMiB + 5, cb.begin(), cb.end());
    ASSERT_EQ(store.SampleTable[s].Size, int32_t(want.size()));
    EXPECT_EQ(firstdiff(blockof(s, store.SampleTable[s].Size), want), -1);
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
