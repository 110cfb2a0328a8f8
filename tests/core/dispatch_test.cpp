#include "core/dispatch.h"

#include <gtest/gtest.h>

#include "model/app.h"
#include "model/engine.h"
#include "sound/engine.h"
#include "sound/mixer.h"
#include "store/state.h"
#include "support/dialog_script.h"
#include "support/store_fixture.h"

namespace {

class DispatchTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        start();
        ASSERT_EQ(smpnew(), kClipboard);
        store.SampleTable[kClipboard].Name = "<ClipBoard>";
        dialogs.reset();
    }
    void TearDown() override {
        soundengine.sndactive = soundengine.recording = soundengine.analyzing = soundengine.soundpaused = 0;
        app.ListFocus = -1;
        app.MemorySelection = 0;
        StoreTest::TearDown();
    }
};

// While digitizing, SAVE and SaveC ask first; a no abandons them with the result 0, and SaveC
// has made its selection before it asked.
TEST_F(DispatchTest, SaveRefusedByTheStopQuestionReturnsZero) {
    for (int16_t id : std::initializer_list<int16_t>{211, 220}) {
        int s = sample(100);
        store.SampleTable[s].Name = store.SampleTable[s].FileName = "KICK.SMP";
        app.WindowSample[1] = int16_t(s);
        app.ActiveWindow = 1;
        app.ListFocus = 1;
        app.MemorySelection = 0;
        soundengine.sndactive = soundengine.recording = 1;
        dialogs.reset();
        EXPECT_EQ(dispatch(id, kTypeLeft), 0) << id;
        EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Digitizing must be stopped before continuing, do so?"});
        EXPECT_EQ(engine.recording, 1) << "still digitizing";
        EXPECT_TRUE(dialogs.messages.empty()) << id;
        EXPECT_EQ(app.ListFocus, id == 220 ? 0 : 1) << id;
        EXPECT_EQ(app.MemorySelection, id == 220 ? s : 0) << id;
        soundengine.sndactive = soundengine.recording = 0;
        smpremove(s);
    }
}

// Every command that changes the active window brings the current rate to the sample it
// shows: Upper:, Lower:, the two To buttons and ToO (which place the selected sample first).
TEST_F(DispatchTest, TheRateFollowsTheActiveWindow) {
    struct Case {
        int16_t id, from, active;
        int32_t rate;
    } cases[] = {{5, 1, 0, 44100}, {6, 0, 1, 22050}, {213, 1, 0, 8000}, {214, 0, 1, 8000}, {217, 1, 0, 8000}};
    for (const Case& c : cases) {
        int rates[] = {44100, 22050, 8000}, shown[3];
        for (int i = 0; i < 3; ++i) {
            shown[i] = sample(10);
            store.SampleTable[shown[i]].Name = "S" + std::to_string(i);
            store.SampleTable[shown[i]].Header.setRate(rates[i]);
        }
        app.WindowSample[0] = int16_t(shown[0]);
        app.WindowSample[1] = int16_t(shown[1]);
        app.ActiveWindow = c.from;
        app.Samplerate = rates[c.from];
        app.ListFocus = 0;
        app.MemorySelection = int16_t(shown[2]);
        app.PanelDirty = 0;
        EXPECT_EQ(dispatch(c.id, kTypeLeft), 1) << c.id;
        EXPECT_EQ(app.ActiveWindow, c.active) << c.id;
        EXPECT_EQ(app.Samplerate, c.rate) << c.id;
        EXPECT_NE(app.PanelDirty, 0) << c.id << ": the panels show the rate";
        for (int i = 2; i >= 0; --i) smpremove(shown[i]);  // from the last: removing shifts those after
    }
}

}  // namespace

// A memory box row below the last sample names no sample: REMOVE and RENAME on it neither ask
// nor change anything.
TEST_F(DispatchTest, RemoveAndRenameOnAFreeSlotDoNothing) {
    const int free = 5;
    store.SampleTable[free].Name = "OLD.SMP";  // what a removed sample may leave behind
    for (int16_t id : std::initializer_list<int16_t>{215, 216}) {
        app.ListFocus = 0;
        app.MemorySelection = free;
        dialogs.reset();
        dialogs.answers = {1};
        dialogs.texts = {"new.smp"};
        EXPECT_EQ(dispatch(id, kTypeLeft), 1) << id;
        EXPECT_TRUE(dialogs.questions.empty()) << id;
        EXPECT_TRUE(dialogs.textprompts.empty()) << id;
        EXPECT_TRUE(dialogs.messages.empty()) << id;
        EXPECT_EQ(store.SampleTable[free].Name, "OLD.SMP") << id;
        EXPECT_EQ(store.SampleTable[free].Zoom, 0) << id;
    }
}

// On a sample in use they ask, and act on the answer.
TEST_F(DispatchTest, RemoveAndRenameOnASampleAsk) {
    int s = sample(10);
    store.SampleTable[s].Name = "KICK.SMP";
    app.ListFocus = 0;
    app.MemorySelection = int16_t(s);
    dialogs.texts = {"snare.smp"};
    EXPECT_EQ(dispatch(kCmdRename, kTypeLeft), 1);
    EXPECT_EQ(store.SampleTable[s].Name, "snare.smp") << "as typed";
    dialogs.answers = {1};
    EXPECT_EQ(dispatch(kCmdRemoveSample, kTypeLeft), 1);
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Remove snare.smp from memory?"});
    EXPECT_EQ(store.SampleTable[s].Zoom, 0) << "removed";
}
