/*
 * Issues view, recording and play commands to window 1 through transportcommand and checks what
 * each leaves behind: the slot's view fields, the redraw flags, the dialog messages or the button
 * flags. A return of 0 means the command was dealt with, if only by refusing it; -1 leaves it to
 * the caller. The tests work on shared globals such as app, config and dialogs, so state is set up
 * after start() and before the command.
 */
#include "edit/transport.h"

#include <gtest/gtest.h>

#include "driver/zstate.h"
#include "gui/buttons.h"
#include "model/app.h"
#include "model/commands.h"
#include "model/config.h"
#include "model/engine.h"
#include "pc/audio.h"
#include "pc/card.h"
#include "sound/mixer.h"
#include "store/state.h"
#include "support/case_name.h"
#include "support/dialog_script.h"
#include "support/store_fixture.h"

namespace {

struct ViewCase {
    int16_t id;
    // Area ends are inclusive, so 1000 to 2183 is 1184 bytes; -1 in both means no area.
    int32_t size, dispstart, dispend, areastart, areaend;
    int16_t zoom;
    int32_t want_start;
    int16_t want_zoom;
};

class ViewArithmeticTest : public StoreTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewArithmeticTest, MovesTheViewAsTheCommandSays) {
    const ViewCase& c = GetParam();
    start();
    // Takes slot 0 first, so that the sample under test gets another one: a window on slot 0
    // counts as the clipboard.
    ASSERT_EQ(smpnew(), 0);
    int s = sample(c.size);
    app.WindowSample[1] = int16_t(s);
    app.ActiveWindow = 1;
    SampleSlot& slot = store.SampleTable[s];
    slot.DispStart = c.dispstart;
    slot.DispEnd = c.dispend;
    slot.Zoom = c.zoom;
    slot.AreaStart = c.areastart;
    slot.AreaEnd = c.areaend;
    // Cleared so that the marks below come from the command, which sets them even when the view
    // stays put, as in the last scroll case.
    app.WindowDirty = app.InfoDirty = 0;
    EXPECT_EQ(transportcommand(c.id, 1), 0);
    EXPECT_EQ(slot.DispStart, c.want_start);
    EXPECT_EQ(slot.Zoom, c.want_zoom);
    EXPECT_EQ(app.WindowDirty, 1);
    EXPECT_EQ(app.InfoDirty, 2);
}

// The window shows 592 columns and zoom is bytes per column, rounded up: 593 bytes need 2, and
// 100000 need 169. A 100-byte area at 5000 is centred by starting (592 - 100) / 2 = 246 earlier,
// at 4754. A scroll moves 592 / 3 = 197 bytes, and 1000 bytes at zoom 1 stop at 1000 - 592 = 408.
INSTANTIATE_TEST_SUITE_P(
    Commands, ViewArithmeticTest,
    ::testing::Values(
        // VIEW ALL
        ViewCase{30, 0, 50, 50, -1, -1, 3, 0, 1}, ViewCase{30, 592, 10, 300, -1, -1, 1, 0, 1},
        ViewCase{30, 593, 10, 300, -1, -1, 1, 0, 2}, ViewCase{30, 100000, 0, 592, -1, -1, 1, 0, 169},
        // ZOOM AREA: centred; no area gives 0 and 1
        ViewCase{31, 100000, 0, 592, 1000, 2183, 1, 1000, 2}, ViewCase{31, 100000, 0, 592, 5000, 5099, 1, 4754, 1},
        ViewCase{31, 100000, 500, 592, -1, -1, 4, 0, 1},
        // UNZOOM at 0 widens to the right only, up to Size
        ViewCase{32, 100000, 0, 592, -1, -1, 1, 0, 2}, ViewCase{32, 1000, 0, 592, -1, -1, 1, 0, 2},
        ViewCase{32, 100000, 1000, 1592, -1, -1, 1, 704, 2},
        // Scrolls by a third of the window, stopping at the ends
        ViewCase{36, 100000, 1000, 1592, -1, -1, 1, 803, 1}, ViewCase{36, 100000, 100, 692, -1, -1, 1, 0, 1},
        ViewCase{37, 100000, 1000, 1592, -1, -1, 1, 1197, 1}, ViewCase{37, 1000, 300, 892, -1, -1, 1, 408, 1},
        ViewCase{37, 400, 0, 400, -1, -1, 1, 0, 1}),
    [](const auto& i) {
        // Test names must be unique within the suite, so every input goes into the name.
        const ViewCase& c = i.param;
        return testsupport::case_name("command", c.id, "size", c.size, "shown", c.dispstart, c.dispend, "area",
                                      c.areastart, c.areaend, "zoom", c.zoom);
    });

class TransportChecksTest : public StoreTest {};

TEST_F(TransportChecksTest, AnEmptyWindowRefusesEveryCommand) {
    start();
    app.WindowSample[1] = kNoSample;
    dialogs.reset();
    EXPECT_EQ(transportcommand(kCmdViewAll, 1), 0);
    EXPECT_EQ(transportcommand(kCmdSetVolume, 1), 0) << "effects are guarded too";
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{"Can't modify an empty sample.", "Can't modify an empty sample."}));
}

// SetVolume gives -1 here but 0 in an empty window, so the empty check comes before the id is
// looked at.
TEST_F(TransportChecksTest, OtherIdsAreLeftToTheEditingCommands) {
    start();
    ASSERT_EQ(smpnew(), 0);
    app.WindowSample[1] = int16_t(sample(10));
    EXPECT_EQ(transportcommand(kCmdCut, 1), -1);
    EXPECT_EQ(transportcommand(kCmdSetVolume, 1), -1);
}

TEST_F(TransportChecksTest, RecordingRatesAreCheckedWithInclusiveLimits) {
    start();
    ASSERT_EQ(smpnew(), 0);
    app.WindowSample[1] = int16_t(sample(10));
    config.minrecrate = 4000;
    config.maxrecrate = 13000;
    dialogs.reset();
    app.Samplerate = 13001;
    transportcommand(kCmdRecord, 1);
    app.Samplerate = 3999;
    transportcommand(kCmdAnalyze, 1);
    // The rate is still 3999, yet only the clipboard message is expected: that check comes before
    // the rate limits.
    app.WindowSample[1] = 0;
    transportcommand(kCmdRecord, 1);
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{"Maximum sampling rate is 13000Hz", "Minimum sampling rate is 4000Hz",
                                        "Can't digitize to clipboard."}));
}

// A host without sound devices: PLAY says so once and plays on; RECORD and ANALYZ refuse,
// and none of the three stays drawn down.
class NoDevices final : public pc::AudioSink {
public:
    bool has_output() const override { return false; }
    bool has_input() override { return false; }
};

TEST_F(TransportChecksTest, MissingSoundDevicesAreToldInTheWindow) {
    start();
    buttonsinit();
    ASSERT_EQ(smpnew(), 0);
    app.WindowSample[1] = int16_t(sample(0));  // PLAY then stops before the card is touched
    NoDevices none;
    // The sink is a local, so it must be unset before the test returns; no ASSERT may come
    // between, as a failing one would leave the pointer dangling.
    pc::set_audio(&none);
    zstate.zintson = 1;
    // Limits this wide keep the rate check from refusing before the device check is reached.
    config.minrecrate = 1, config.maxrecrate = 99999;
    dialogs.reset();
    for (int16_t id : std::initializer_list<int16_t>{315, 316}) {
        buttons.ButtonTable[buttoncmdseek(id)].flags = kButtonRun | kButtonDown;
        transportcommand(id, 1);
        EXPECT_EQ(buttons.ButtonTable[buttoncmdseek(id)].flags, kButtonRun | kButtonUp) << id;
    }
    EXPECT_EQ(engine.recording + engine.analyzing, 0);
    const int16_t play = 301;
    // Two rounds, one expected message: the second PLAY must stay quiet about the missing output.
    for (int round = 0; round < 2; ++round) transportcommand(play, 1);
    zstate.zintson = 0;
    pc::set_audio(nullptr);
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"No sound input device.", "No sound input device.",
                                                          "No sound output device: playing silently."}));
}

// PLAY refused (here: no card in testing mode) comes up again.
TEST_F(TransportChecksTest, RefusedPlayPopsOut) {
    start();
    buttonsinit();
    ASSERT_EQ(smpnew(), 0);
    // Ten bytes, not none, so that PLAY gets past the empty-sample stop and on to the card.
    app.WindowSample[1] = int16_t(sample(10));
    const int16_t play = 301;
    buttons.ButtonTable[buttoncmdseek(play)].flags = kButtonRun | kButtonDown;
    transportcommand(play, 1);
    EXPECT_EQ(buttons.ButtonTable[buttoncmdseek(play)].flags, kButtonRun | kButtonUp);
}

}  // namespace
