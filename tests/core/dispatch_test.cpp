#include "core/dispatch.h"

#include <gtest/gtest.h>

#include "core/state.h"
#include "sound/mixer.h"
#include "support/dialog_script.h"
#include "support/store_fixture.h"

namespace {

class DispatchTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        start();
        ASSERT_EQ(smpnew(), kClipboard);
        SampleTable[kClipboard].Name = "<ClipBoard>";
        dialogs.reset();
    }
    void TearDown() override {
        sndactive = recording = analyzing = soundpaused = 0;
        ListFocus = -1;
        MemorySelection = 0;
        StoreTest::TearDown();
    }
};

// While digitizing, SAVE and SaveC ask first; a no abandons them with the result 0, and SaveC
// has made its selection before it asked.
TEST_F(DispatchTest, SaveRefusedByTheStopQuestionReturnsZero) {
    for (int16_t id : {211, 220}) {
        int s = sample(100);
        SampleTable[s].Name = SampleTable[s].FileName = "KICK.SMP";
        WindowSample[1] = int16_t(s);
        ActiveWindow = 1;
        ListFocus = 1;
        MemorySelection = 0;
        sndactive = recording = 1;
        dialogs.reset();
        EXPECT_EQ(dispatch(id, kTypeLeft), 0) << id;
        EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Digitizing must be stopped before continuing, do so?"});
        EXPECT_EQ(recording, 1) << "still digitizing";
        EXPECT_TRUE(dialogs.messages.empty()) << id;
        EXPECT_EQ(ListFocus, id == 220 ? 0 : 1) << id;
        EXPECT_EQ(MemorySelection, id == 220 ? s : 0) << id;
        sndactive = recording = 0;
        smpremove(s);
    }
}

}  // namespace
