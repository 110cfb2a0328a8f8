// SM order strings heard on the card: what the parser builds, played by the mixer on the
// headless clock, byte for byte as the card took it.
#include "model/app.h"
#include "model/commands.h"
#include "model/engine.h"
#include "model/smlist.h"
#include "pc/machine.h"
#include "smorder_fixture.h"
#include "store/state.h"
#include "views/info.h"
#include "views/screen.h"

namespace {

using testsupport::cell_attribute;
using testsupport::screen_text;

TEST_F(SmOrderTest, SamplePauseSampleRestartPlaysEndlessly) {
    named("KICK", kick);
    named("SNARE", snare);
    parse("KICK ?2000 SNARE *");
    EXPECT_TRUE(dialogs.messages.empty());
    Bytes lap = join({kick, silence(2000), snare});
    Bytes three = join({lap, lap, lap});
    EXPECT_EQ(played(three.size()), three);
    EXPECT_EQ(engine.sndactive, 1);
}

TEST_F(SmOrderTest, RestartFirstGivesItsMessageAndNoList) {
    named("KICK", kick);
    parse("KICK");
    drawsmlist();
    parse("* KICK");
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"SM order string can not start\nwith a restart sign (*)!"});
    EXPECT_EQ(sm.SmCount, 0);
    // The old rows stay: the refused parse does not redraw the list.
    EXPECT_EQ(screen_text(45, 68, 4), "KICK");
    smcommand(kCmdSmPlay);
    EXPECT_EQ(dialogs.messages.back(), "SM order string not loaded.");
    EXPECT_EQ(engine.sndactive, 0);
    EXPECT_TRUE(m.rig.sink.starts.empty());
}

TEST_F(SmOrderTest, EmptyTokenEndsTheParseAndOnlyKickPlays) {
    named("KICK", kick);
    named("SNARE", snare);
    parse("KICK  SNARE");
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"File not found: "});
    ASSERT_EQ(sm.SmCount, 1);
    EXPECT_EQ(played(kick.size()), kick);
    m.pump_until_stopped();
    EXPECT_EQ(engine.sndactive, 0);
    // Silence from there on until the card stops by itself.
    const Bytes& tap = m.rig.sink.tap;
    ASSERT_GT(tap.size(), testsupport::lead() + kick.size() + 100);
    for (size_t k = testsupport::lead() + kick.size(); k < tap.size(); ++k) ASSERT_EQ(tap[k], 0x80) << k;
}

TEST_F(SmOrderTest, TextPauseIsAZeroPause) {
    named("KICK", kick);
    named("SNARE", snare);
    parse("KICK ?abc SNARE");
    EXPECT_EQ(list(), (std::vector<std::pair<int, int>>{{1, 0}, {-1, 0}, {2, 0}}));
    Bytes both = join({kick, snare});
    EXPECT_EQ(played(both.size()), both);
}

TEST_F(SmOrderTest, NameFromDiskIsLoadedMarkedShownDarkerAndRemovedByRemoveMarked) {
    named("KICK", kick);
    Bytes hat = ramp(1200, 200, 40);
    file("hat.raw", hat);
    parse("KICK hat.raw");
    EXPECT_TRUE(dialogs.messages.empty());
    int h = smfind("hat.raw");
    ASSERT_EQ(h, 2);
    EXPECT_EQ(list(), (std::vector<std::pair<int, int>>{{1, 0}, {h, 0}}));
    EXPECT_TRUE(store.SampleTable[h].Marked & 0x80);
    EXPECT_FALSE(store.SampleTable[1].Marked & 0x80);
    listview(1);
    EXPECT_EQ(screen_text(45, 81 + h, 7), "hat.raw");
    EXPECT_EQ(cell_attribute(45, 81 + h), 0x05);
    EXPECT_EQ(cell_attribute(45, 81 + 1), 0x06);
    Bytes both = join({kick, hat});
    EXPECT_EQ(played(both.size()), both);
    soundstop(1);

    dialogs.answers = {1};
    smcommand(kCmdSmRemoveMarked);
    EXPECT_EQ(dialogs.questions,
              std::vector<std::string>{"Are you sure you want to remove\nthe marked samples (darker color)?"});
    EXPECT_EQ(smfind("hat.raw"), -1);
    EXPECT_EQ(smfind("KICK"), 1);
    EXPECT_EQ(store.SampleTable[2].Zoom, 0);
    EXPECT_EQ(app.MemorySelection, 0);
    EXPECT_EQ(app.ListFocus, 0);
    // The list named the removed sample: it is gone with it.
    EXPECT_EQ(sm.SmCount, 0);
}

TEST_F(SmOrderTest, RemoveMarkedAnsweredNoKeepsEverything) {
    named("KICK", kick);
    int s = named("SNARE", snare);
    store.SampleTable[s].Marked = 0x80;
    smcommand(kCmdSmRemoveMarked);
    EXPECT_EQ(smfind("SNARE"), s);
    EXPECT_EQ(app.ListFocus, -1);
}

// The selection and the focus move, and the lists are redrawn to show it (they were not, as
// no removal asked for it).
TEST_F(SmOrderTest, RemoveMarkedWithNothingMarkedSelectsTheClipboard) {
    named("KICK", kick);
    app.MemorySelection = 1;
    app.ListFocus = 1;
    app.ListsDirty = 0;
    dialogs.answers = {1};
    smcommand(kCmdSmRemoveMarked);
    EXPECT_EQ(smfind("KICK"), 1);
    EXPECT_EQ(app.MemorySelection, 0);
    EXPECT_EQ(app.ListFocus, 0);
    EXPECT_EQ(app.ListsDirty & 3, 3) << "both boxes: the memory box's selection and the disk box's focus";
}

TEST_F(SmOrderTest, RemovingAnUnlistedSampleRenumbersTheList) {
    named("KICK", kick);
    int x = named("SPARE", ramp(100, 1, 10));
    named("SNARE", snare);
    parse("KICK SNARE");
    EXPECT_EQ(list(), (std::vector<std::pair<int, int>>{{1, 0}, {3, 0}}));
    store.SampleTable[x].Marked = 0x80;
    dialogs.answers = {1};
    smcommand(kCmdSmRemoveMarked);
    EXPECT_EQ(list(), (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}}));
    Bytes both = join({kick, snare});
    EXPECT_EQ(played(both.size()), both);
}

TEST_F(SmOrderTest, RemovingAListedSampleWhileTheStringPlaysStopsTheSound) {
    named("KICK", kick);
    file("hat.raw", ramp(20000, 200, 40));
    parse("KICK hat.raw *");
    played(kick.size() + 100);
    ASSERT_EQ(engine.sndactive, 1);
    dialogs.answers = {1};
    smcommand(kCmdSmRemoveMarked);
    EXPECT_EQ(engine.sndactive, 0);
    EXPECT_EQ(sm.SmCount, 0);
    for (int i = 0; i < 50; ++i) {
        mixpump();
        pc::wait_step();
    }
    EXPECT_EQ(engine.sndactive, 0);
}

TEST_F(SmOrderTest, RemovingASampleBelowTheOnePlayingKeepsItPlaying) {
    int x = named("SPARE", ramp(100, 1, 10));
    int s = named("LONG", ramp(40000, 1, 100));
    app.WindowSample[0] = int16_t(s);
    ASSERT_TRUE(playstart(0));
    m.pump_until_tap(4000);
    store.SampleTable[x].Marked = 0x80;
    dialogs.answers = {1};
    smcommand(kCmdSmRemoveMarked);
    EXPECT_EQ(engine.sndactive, 1);
    EXPECT_EQ(engine.playsmp, s - 1);
    EXPECT_EQ(app.WindowSample[0], s - 1);
    m.pump_until_stopped();
    Bytes heard(m.rig.sink.tap.begin() + long(testsupport::lead()),
                m.rig.sink.tap.begin() + long(testsupport::lead()) + 40000);
    EXPECT_EQ(heard, ramp(40000, 1, 100));
}

TEST_F(SmOrderTest, RemovingTheSamplePlayingStopsTheSound) {
    int s = named("LONG", ramp(40000, 1, 100));
    app.WindowSample[0] = int16_t(s);
    ASSERT_TRUE(playstart(0));
    m.pump_until_tap(4000);
    store.SampleTable[s].Marked = 0x80;
    dialogs.answers = {1};
    smcommand(kCmdSmRemoveMarked);
    EXPECT_EQ(engine.sndactive, 0);
    EXPECT_EQ(store.SampleTable[s].Zoom, 0);
}

TEST_F(SmOrderTest, OrderFileOfSeveralLinesPlaysAsOneString) {
    named("KICK", kick);
    named("SNARE", snare);
    Bytes lap = join({kick, silence(2000), snare});
    Bytes twice = join({lap, lap});
    for (const char* text :
         {"KICK\n?2000\nSNARE\n*\n", "KICK ?2000\r\nSNARE\r\n*  \r\n\r\n", "KICK\n?2000 SNARE *\x1a junk"}) {
        file("drums.ord", Bytes(text, text + std::strlen(text)));
        dialogs.texts = {"drums.ord"};
        smcommand(kCmdSmLoadFile);
        EXPECT_EQ(dialogs.textprompts.back(), "Enter order file to play:");
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
        EXPECT_STREQ(sm.SmText, "KICK ?2000 SNARE *");
        EXPECT_EQ(played(twice.size()), twice) << text;
        soundstop(1);
        m.rig.sink.tap.clear();
    }
}

TEST_F(SmOrderTest, TheSmListFollowsTheEntryAsItIsHeard) {
    std::vector<int> slots;
    std::string text;
    for (int i = 0; i < 10; ++i) {
        slots.push_back(named("S" + std::to_string(i), ramp(1000, uint8_t(1 + 10 * i), 9)));
        text += (i ? " S" : "S") + std::to_string(i);
    }
    parse(text);
    ASSERT_TRUE(playstart(-1));
    size_t heard = 0;
    for (int i = 0; i < 60000 && engine.smpos != 5; ++i) {
        mixpump();
        pc::wait_step();
        heard = m.rig.sink.tap.size();
    }
    ASSERT_EQ(engine.smpos, 5);
    EXPECT_EQ(engine.curplaysmp, slots[5]);
    // Entry 5 starts to sound after the opening silence and entries 0..4.
    EXPECT_NEAR(double(heard), double(testsupport::lead()) + 5 * 1000, 300);
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(screen_text(45, 68 + r, 8), "S" + std::to_string(3 + r) + "      ") << r;
        EXPECT_EQ(cell_attribute(45, 68 + r), r == 2 ? 0x57 : 0x06) << r;
    }
}

}  // namespace
