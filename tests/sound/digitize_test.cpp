#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "digitize_fixture.h"
#include "gfx/scope.h"
#include "gfx/state.h"
#include "gfx/text.h"
#include "gui/buttons.h"
#include "model/app.h"
#include "model/config.h"
#include "model/dialogs.h"
#include "model/engine.h"
#include "pc/keyboard.h"
#include "sound/engine.h"
#include "sound/scopeview.h"
#include "store/state.h"
#include "support/case_name.h"

namespace {

// Bytes that never look like silence and do not repeat within a ring.
std::vector<uint8_t> loud(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t((i * 7 + i / 251) % 100 + (i % 2 ? 0 : 150));
    return bytes;
}

// Quiet input: never further than 4 steps from 0x80.
std::vector<uint8_t> quiet(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(0x7C + (i * 5) % 9);
    return bytes;
}

int loudcount(const std::vector<uint8_t>& bytes, size_t at) {
    int n = 0;
    for (size_t i = at; i < at + 16; ++i) n += bytes[i] < 0x7C || bytes[i] > 0x84;
    return n;
}

TEST_F(DigitizeTest, QuietInputKeepsWaitingAndLeavesTheSampleUnchanged) {
    input(quiet(30000));
    std::vector<uint8_t> before = loud(1000);
    int s = shown(0, before);
    ASSERT_TRUE(recordstart(0));
    pump_ms(2500);
    EXPECT_EQ(engine.sndactive, 1);
    EXPECT_EQ(engine.waitsignal, 1);
    EXPECT_EQ(engine.playpos, 0);
    EXPECT_EQ(status_line(), "waiting for input signal       ");
    soundstop(1);
    EXPECT_EQ(store.SampleTable[s].Size, 1000);
    EXPECT_EQ(contents(s), before);
    EXPECT_EQ(status_line(), std::string(31, ' '));
}

TEST_F(DigitizeTest, SilenceThenAToneStartsWithinTheTone) {
    // 1.2 s of silence, then a sine whose amplitude grows, so that every stretch of it is unique.
    const size_t tone = 12000;
    std::vector<uint8_t> in(tone + 20000, 0x80);
    for (size_t i = tone; i < in.size(); ++i) {
        double a = 1 + double(i - tone) / 150;
        in[i] = uint8_t(std::lround(128 + std::min(a, 120.0) * std::sin(double(i) * 2 * M_PI / 37)));
    }
    input(in);
    int s = shown(0, {});
    ASSERT_TRUE(recordstart(0));
    pump_ms(2500);
    ASSERT_EQ(engine.waitsignal, 0);
    soundstop(1);
    std::vector<uint8_t> got = contents(s);
    ASSERT_GT(got.size(), 2000u);
    // Where in the input the recording began.
    std::vector<size_t> starts;
    for (size_t k = 0; k + 200 < in.size(); ++k)
        if (std::equal(got.begin(), got.begin() + 200, in.begin() + long(k))) starts.push_back(k);
    ASSERT_EQ(starts.size(), 1u);
    size_t k = starts[0];
    EXPECT_GE(k, tone);
    EXPECT_GT(loudcount(in, k), 3);
    for (size_t j = 0; j < got.size(); ++j) ASSERT_EQ(got[j], signal_at(k + j)) << j;
}

// The windows the waiting digitizer examines, learnt from a quiet run: the clock makes them
// the same in every run.
std::vector<uint16_t> examined(std::function<void(int)> pump) {
    std::vector<uint16_t> at;
    for (int ms = 0; ms < 1500; ++ms) {
        uint16_t before = zstate.zwritepos;
        pump(1);
        if (zstate.zwritepos != before) at.push_back(before);
    }
    return at;
}

struct WindowCase {
    const char* what;
    int loudinwindow;  // loud bytes placed in the examined window
    int loudafter;     // loud bytes placed in the dropped rest of that block
    bool starts;
};

class SignalWindow : public DigitizeTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(SignalWindow, OnlyTheSixteenBytesAtTheReadPositionAreExamined) {
    const WindowCase& c = GetParam();
    std::vector<uint16_t> windows;
    {
        // A quiet run to find the windows.
        input(std::vector<uint8_t>(20000, 0x80));
        shown(0, {});
        ASSERT_TRUE(recordstart(0));
        windows = examined([this](int ms) { pump_ms(ms); });
        soundstop(0);
    }
    ASSERT_GE(windows.size(), 4u);
    ASSERT_EQ(windows[0], 16000);  // the fill's silence
    uint16_t w = windows[2];
    uint16_t next = windows[3];
    ASSERT_LT(w, 16000);
    ASSERT_GT(next, w + 16 + c.loudafter);

    // The same timing again, from a fresh start, with loud bytes placed.
    TearDown();
    SetUp();
    std::vector<uint8_t> in(20000, 0x80);
    for (int i = 0; i < c.loudinwindow; ++i) in[size_t(w + 2 + 3 * i)] = 0x10;
    for (int i = 0; i < c.loudafter; ++i) in[size_t(w + 16 + i)] = 0xF0;
    input(in);
    int s = shown(0, {});
    ASSERT_TRUE(recordstart(0));
    std::vector<uint16_t> again = examined([this](int ms) { pump_ms(ms); });
    ASSERT_GE(again.size(), 3u);
    EXPECT_EQ(again[2], w);
    EXPECT_EQ(engine.waitsignal, c.starts ? 0 : 1) << c.what;
    soundstop(1);
    if (c.starts) {
        std::vector<uint8_t> got = contents(s);
        ASSERT_GT(got.size(), 100u);
        for (size_t j = 0; j < 100; ++j) ASSERT_EQ(got[j], in[w + j]) << j;
    } else {
        EXPECT_EQ(store.SampleTable[s].Size, 0) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SignalWindow,
                         ::testing::Values(WindowCase{"four loud bytes", 4, 0, true},
                                           WindowCase{"three loud bytes", 3, 0, false},
                                           WindowCase{"loud bytes only in the dropped block", 0, 400, false},
                                           WindowCase{"three in the window, more after it", 3, 400, false}),
                         [](const auto& i) { return testsupport::case_name(i.param.what); });

TEST_F(DigitizeTest, WithoutWaitingTheFirst384BytesAreSilenceThenTheInputByteForByte) {
    switches.digwait = 0;
    std::vector<uint8_t> in = loud(35000);  // three and a half seconds: the ring wraps twice
    input(in);
    int s = shown(0, {});
    ASSERT_TRUE(recordstart(0));
    for (int ms = 0; ms < 4000; ++ms) {
        int32_t before = engine.playpos;
        pump_ms(1);
        ASSERT_LE(engine.playpos - before, 4096);
        if (engine.playpos != before) {
            int32_t behind = (zstate.zdmapos - zstate.zwritepos) & kRingMask;
            ASSERT_GE(behind, 512) << ms;
        }
        if (ms == 2000) {
            // A long pause of the main loop: the pump then catches up 4096 bytes a call.
            for (int i = 0; i < 1000; ++i) pc::wait_step();
        }
    }
    soundstop(1);
    std::vector<uint8_t> got = contents(s);
    ASSERT_GT(got.size(), 38000u);
    for (size_t j = 0; j < 384; ++j) ASSERT_EQ(got[j], 0x80) << j;
    for (size_t j = 384; j < got.size(); ++j) ASSERT_EQ(got[j], signal_at(j - 384)) << j;
}

// Every byte taken is kept (the length once dropped the last one).
TEST_F(DigitizeTest, StoppingAfterNBytesKeepsAllNShownWhole) {
    struct Case {
        int16_t finish;
        bool bothwindows;
    } cases[] = {{1, false}, {0, false}, {1, true}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        switches.digwait = 0;
        input(loud(20000));
        int s = shown(1, loud(300));
        if (c.bothwindows) app.WindowSample[0] = int16_t(s);
        app.ActiveWindow = 0;
        store.SampleTable[s].Pos = 200;
        store.SampleTable[s].DispStart = 100;
        ASSERT_TRUE(recordstart(1));
        pump_ms(1200);
        int32_t n = engine.playpos;
        ASSERT_GT(n, 5000);
        soundstop(c.finish);
        EXPECT_EQ(store.SampleTable[s].Size, n);
        EXPECT_EQ(store.SampleTable[s].Pos, 0);
        EXPECT_EQ(store.SampleTable[s].DispStart, 0);
        EXPECT_EQ(store.SampleTable[s].Zoom, (n + 591) / 592);
        EXPECT_EQ(app.WindowDirty, c.bothwindows ? 6 : 4);
        EXPECT_EQ(app.ActiveWindow, 0);
        EXPECT_EQ(engine.sndactive, 0);
        EXPECT_EQ(zstate.zsndena, 0);
    }
}

TEST_F(DigitizeTest, StatusLineAfter130000BytesAt13000Hz) {
    switches.digwait = 0;
    app.Samplerate = 13000;
    input(loud(10000), 13000);
    shown(0, {});
    ASSERT_TRUE(recordstart(0));
    while (engine.sndactive && engine.playpos < 130000) pump_ms(1);
    int32_t p = engine.playpos;
    while (engine.sndactive && engine.playpos == p) pump_ms(1);  // the call that shows p
    char line[64];
    std::snprintf(line, sizeof line, "%6li bytes digitized (0.10) ", long(p));
    EXPECT_EQ(testsupport::screen_text(46, 58, int(std::strlen(line))), line);
}

TEST_F(DigitizeTest, StatusLineFormat) {
    struct Case {
        int32_t rate, bytes;
        const char* shown;
    } cases[] = {{13000, 130000, "130000 bytes digitized (0.10) "},
                 {13000, 0, "     0 bytes digitized (0.00) "},
                 {13000, 975000, "975000 bytes digitized (1.15) "},
                 {10000, 1234567, "1234567 bytes digitized (2.03) "}};
    switches.digwait = 0;
    input(loud(1000));
    shown(0, {});
    for (const Case& c : cases) {
        app.Samplerate = c.rate;
        ASSERT_TRUE(recordstart(0));
        pump_ms(100);  // the first call that stores
        soundengine.playpos = c.bytes;
        int32_t before = engine.playpos;
        while (engine.sndactive && engine.playpos == before) pump_ms(1);
        EXPECT_EQ(testsupport::screen_text(46, 58, int(std::strlen(c.shown))), c.shown);
        soundengine.playpos = 0;
        soundstop(0);
    }
}

TEST_F(DigitizeTest, OutOfMemoryStopsKeepingWhatWasRecorded) {
    switches.digwait = 0;
    input(loud(30000));
    int s = shown(0, {});
    ASSERT_TRUE(recordstart(0));
    pc::dos_set_free_bytes(0);  // the sample's first chunk is all there is
    pump_ms(3000);
    EXPECT_EQ(engine.sndactive, 0);
    EXPECT_EQ(store.SampleTable[s].Size, kChunkBytes) << "every byte the one chunk took";
    std::vector<uint8_t> got = contents(s);
    for (size_t j = 384; j < got.size(); ++j) ASSERT_EQ(got[j], signal_at(j - 384)) << j;
}

TEST_F(DigitizeTest, AnalyzeShowsTheInputAndStoresNothing) {
    input(loud(20000));
    std::vector<uint8_t> before = loud(500);
    int s = shown(0, before);
    app.SelectedPanel = 6;
    soundengine.playpos = 0;
    ASSERT_TRUE(analyzestart());
    EXPECT_EQ(testsupport::screen_text(53, 44, 20), "Input sound scope:  ");
    scopeclear();
    pump_ms(1500);
    EXPECT_EQ(engine.sndactive, 1);
    EXPECT_EQ(engine.playpos, 0);
    // The scope drew the loud input.
    EXPECT_TRUE(gfx.trace.tracelow < 20 || gfx.trace.tracehigh > 44);
    int32_t behind = (zstate.zdmapos - zstate.zwritepos) & kRingMask;
    EXPECT_LT(behind, 512 + 4096 + 512);
    soundstop(1);
    EXPECT_EQ(store.SampleTable[s].Size, 500);
    EXPECT_EQ(contents(s), before);
}

TEST_F(DigitizeTest, NoCardRefusesTheInput) {
    zexit();
    shown(0, {});
    EXPECT_FALSE(recordstart(0));
    EXPECT_FALSE(analyzestart());
    EXPECT_EQ(engine.sndactive, 0);
    EXPECT_EQ(zstate.zsndena, 0);
}

// A message box brought up now is answered after ms of virtual time, and not before.
void answer_after(host::HeadlessHost& host, int ms) {
    while (pc::bios_keyready()) pc::bios_readkey();
    std::string script = "wait " + std::to_string(ms) + "\nkey 13\n";
    for (int i = 0; i < 50; ++i) script += "wait 100\nkey 13\n";
    std::vector<host::ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(host::parse_script(script, steps, error)) << error;
    host.set_script(std::move(steps));
}

// The input goes on being taken while a dialog is open, but the status line and the input
// scope wait until it is closed.
TEST_F(DigitizeTest, StatusLineAndScopeWaitWhileADialogIsOpen) {
    struct Case {
        const char* what;
        int16_t wait, debug;
        bool analyze, loudinput;
        const char* line;
    } cases[] = {{"recording", 0, 0, false, true, "bytes digitized"},
                 {"waiting", 1, 0, false, false, "waiting for input signal "},
                 {"analysing in debugmode", 0, 1, true, true, "CNT:"}};
    for (const Case& c : cases) {
        switches.digwait = c.wait;
        switches.debugmode = c.debug;
        app.SelectedPanel = 6;
        input(c.loudinput ? loud(60000) : quiet(60000));
        shown(0, {});
        ASSERT_TRUE(c.analyze ? analyzestart() : recordstart(0));
        pump_ms(300);
        EXPECT_NE(status_line().find(c.line), std::string::npos) << c.what << ": " << status_line();
        textpos(46, 58);
        putspaces(31, 0x00);
        scopeclear();
        uint16_t taken = zstate.zwritepos;
        answer_after(host, 400);
        msgbox("Busy");
        EXPECT_NE(zstate.zwritepos, taken) << c.what;
        EXPECT_EQ(status_line(), std::string(31, ' ')) << c.what;
        EXPECT_TRUE(std::none_of(gfx.trace.scopehistory, gfx.trace.scopehistory + kScopeColumns, [](uint8_t v) {
            return v != 32;
        })) << c.what;
        pump_ms(100);
        EXPECT_NE(status_line().find(c.line), std::string::npos) << c.what << ": " << status_line();
        soundstop(0);
        soundengine.playpos = 0;
    }
    switches.debugmode = 0;
    app.SelectedPanel = 1;
}

// Running out of memory stops the recording as STOP does, which also pops RECORD out.
TEST_F(DigitizeTest, OutOfMemoryPopsTheRunButtonsOut) {
    buttonsinit();
    buttons.ButtonTable[buttons.RunButtonsFirst + 1].flags = kButtonRun | kButtonDown;
    switches.digwait = 0;
    input(loud(30000));
    shown(0, {});
    ASSERT_TRUE(recordstart(0));
    pc::dos_set_free_bytes(0);
    pump_ms(3000);
    EXPECT_EQ(engine.sndactive, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buttons.ButtonTable[buttons.RunButtonsFirst + i].flags, kButtonRun | kButtonUp) << i;
}

}  // namespace
