// What the playback mixer puts on the screen, and when it keeps off it: the debugmode
// counters, the window cursors, the scope and spectrum, all held back while a dialog is open
// (the cursors also while a waveform is being drawn).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "gfx/attributes.h"
#include "gfx/scope.h"
#include "gfx/state.h"
#include "gfx/text.h"
#include "gfx/video.h"
#include "model/app.h"
#include "model/config.h"
#include "model/dialogs.h"
#include "model/engine.h"
#include "pc/machine.h"
#include "sound/engine.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/state.h"
#include "support/mixer_rig.h"
#include "support/screen_text.h"

namespace {

using testsupport::MixerRig;
using testsupport::screen_text;

// The mixer on a VGA screen with the pointer out of the way.
class MixerScreen {
public:
    MixerScreen() {
        resetgfx();
        vidinit(2);
        gfx.video.pointerx = 600;
        gfx.video.pointery = 780;
        switches.debugmode = 0;
        app.DialogOpen = 0;
        view.wavedrawing = view.windowbusy = 0;
    }
    ~MixerScreen() {
        switches.debugmode = 0;
        app.DialogOpen = 0;
        view.wavedrawing = 0;
        app.SelectedPanel = 1;
    }
    // A long sample in window 0, playing.
    int play() {
        std::vector<uint8_t> wave(60000);
        for (size_t i = 0; i < wave.size(); ++i) wave[i] = i % 4 < 2 ? 0xF0 : 0x10;
        int s = m.sample(wave);
        EXPECT_TRUE(playstart(0));
        return s;
    }
    void pump_ms(int ms) {
        for (int i = 0; i < ms && engine.sndactive; ++i) {
            mixpump();
            pc::wait_step();
        }
    }
    static void blank(int column, int row, int count, int fine = 0) {
        textpos(int16_t(column), int16_t(row));
        textfine(int16_t(fine));
        putspaces(int16_t(count), 0x00);
        textfine(0);
    }

    MixerRig m;
};

TEST(MixerScreenTest, DebugLinesOnlyWithDebugmodeAndNoDialog) {
    struct Case {
        int16_t debug, dialog;
        bool shown;
    } cases[] = {{0, 0, false}, {1, 0, true}, {1, 1, false}};
    for (const Case& c : cases) {
        MixerScreen t;
        int s = t.play();
        MixerScreen::blank(46, 58, 31);
        MixerScreen::blank(1, 42, 60, 4);
        switches.debugmode = c.debug;
        app.DialogOpen = c.dialog;
        t.pump_ms(300);
        std::string status = screen_text(46, 58, 31);
        std::string counters = screen_text(1, 42, 60, 4);
        if (c.shown) {
            EXPECT_TRUE(std::regex_match(status, std::regex("CNT:[0-9]+ *DMA: *[0-9]+  WRT: *[0-9]+ +"))) << status;
            EXPECT_EQ(testsupport::cell_attribute(46, 58), 0x0F);
            std::string start = "smstop:30001  curplaysmp:" + std::to_string(s) + "  temppos:";
            EXPECT_EQ(counters.substr(0, start.size()), start) << counters;
            EXPECT_TRUE(std::regex_search(counters, std::regex("temppos:-?[0-9]+  truepos:[0-9]+   "))) << counters;
            EXPECT_EQ(testsupport::cell_attribute(1, 42, 4), 0x90);
        } else {
            EXPECT_EQ(status, std::string(31, ' ')) << c.debug << c.dialog;
            EXPECT_EQ(counters, std::string(60, ' ')) << c.debug << c.dialog;
        }
        EXPECT_EQ(gfx.video.textfine, 0);
    }
}

// The cursors follow the sound, except while the window drawer runs the pump or a dialog is
// open; they catch up afterwards.
TEST(MixerScreenTest, CursorsWaitForTheWaveformAndForDialogs) {
    struct Case {
        int16_t drawing, dialog;
        bool follows;
    } cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}};
    for (const Case& c : cases) {
        MixerScreen t;
        int s = t.play();
        view.wavedrawing = c.drawing;
        app.DialogOpen = c.dialog;
        t.pump_ms(500);
        EXPECT_EQ(store.SampleTable[s].Pos > 1000, c.follows)
            << c.drawing << c.dialog << " " << store.SampleTable[s].Pos;
        view.wavedrawing = app.DialogOpen = 0;
        t.pump_ms(2);
        EXPECT_NEAR(store.SampleTable[s].Pos, engine.truepos, 1);
        EXPECT_GT(store.SampleTable[s].Pos, 1000);
    }
}

// The scope and the spectrum are fed only while no dialog is open.
TEST(MixerScreenTest, PanelsWaitForDialogs) {
    struct Case {
        int16_t panel, dialog;
        bool fed;
    } cases[] = {{6, 0, true}, {6, 1, false}, {7, 0, true}, {7, 1, false}};
    for (const Case& c : cases) {
        MixerScreen t;
        app.SelectedPanel = c.panel;
        std::memset(zstate.zpeaks, 0, sizeof zstate.zpeaks);
        scopeclear();
        t.play();
        app.DialogOpen = c.dialog;
        t.pump_ms(500);
        bool peaks = std::any_of(zstate.zpeaks, zstate.zpeaks + 8, [](uint8_t p) { return p != 0; });
        bool traced = std::any_of(gfx.trace.scopehistory, gfx.trace.scopehistory + kScopeColumns,
                                  [](uint8_t v) { return v != 32; });
        EXPECT_EQ(c.panel == 7 ? peaks : traced, c.fed) << c.panel << c.dialog;
    }
}

// A restart after a command refreshes the window's marks, which brings DispEnd up to date:
// the "Screen" range then ends with the shrunk sample, not past it.
TEST(MixerScreenTest, RestartPlaysTheScreenAsItIsNow) {
    MixerScreen t;
    soundengine.rangemode = 3;
    int s = t.play();
    t.pump_ms(50);
    store.SampleTable[s].Size = 400;  // what a command that shortened the sample leaves
    playrestart();
    EXPECT_EQ(store.SampleTable[s].DispEnd, 400);
    EXPECT_EQ(engine.rangeend, 399);
    EXPECT_LE(engine.playpos, 400);  // at most just past the last byte, the lap's end
    soundengine.rangemode = 4;
}

}  // namespace
