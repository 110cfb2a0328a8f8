/*
 * Drives the scope and spectrum views with hand-made ring contents and reads the results back from
 * the emulated screen and from the shared trace, meter and peak state. The fixture points
 * zstate.zbuffer at its own ring, so a test writes bytes there and passes scopeview() an offset,
 * while -1 puts the meter back at rest. A ring byte is drawn as its value divided by 4, so
 * silence, 0x80, lies on row 32 of 0..63. The spectrum tests reuse the same setup with the other
 * panel selected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "driver/driver.h"
#include "driver/state.h"
#include "gfx/scope.h"
#include "gfx/state.h"
#include "gfx/video.h"
#include "gui/buttons.h"
#include "host/headless/headless_host.h"
#include "model/app.h"
#include "model/config.h"
#include "model/engine.h"
#include "pc/display.h"
#include "pc/machine.h"
#include "sound/engine.h"
#include "sound/mixer.h"
#include "sound/scopeview.h"
#include "support/screen_text.h"
#include "support/vga_screen.h"

namespace {

using testsupport::pixel;

class ScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::boot_vga(host);
        // The pointer is parked at y = 700, well below the meter and the bars, so that it cannot
        // cover the pixels the tests read.
        gfx.video.pointerx = 100;
        gfx.video.pointery = 700;
        resetdriver();
        zstate.zbuffer = ring.data();
        switches.scopehold = 0;
        app.SelectedPanel = 6;
        soundengine.sndactive = soundengine.recording = soundengine.analyzing = 0;
        std::memset(meter.scoperef, 0, sizeof meter.scoperef);
        // The trace is cleared and the meter reset only after the ring, the panel and the switches
        // are set, since the drawing depends on them.
        scopeclear();
        scopeview(-1);
    }
    void TearDown() override { pc::set_host(nullptr); }

    void fill(uint8_t value) { std::fill(ring.begin(), ring.end(), value); }
    // The colour of the meter bar at trace value v, and of the two end marks.
    static int bar(int v) { return pixel(611, 360 + v); }
    // Gives -1 when the two end marks differ, so one comparison with a colour checks both.
    static int marks() { return pixel(610, 360) == pixel(610, 423) ? pixel(610, 360) : -1; }

    host::HeadlessHost host;
    std::vector<uint8_t> ring = std::vector<uint8_t>(kDmaBufferBytes, 0x80);
};

TEST_F(ScopeTest, ResetDrawsTheMeterAtRest) {
    EXPECT_EQ(meter.scopelow, 32);
    EXPECT_EQ(meter.scopehigh, 32);
    EXPECT_EQ(bar(32), 14);
    EXPECT_EQ(bar(31), 0);
    EXPECT_EQ(bar(33), 0);
    EXPECT_EQ(marks(), 13);
}

// The bar is drawn first and its limits move one step towards the middle afterwards. Bytes 40 and
// 200 light rows 10 to 50 and leave 11 and 49 stored, which is what the next, silent call draws.
TEST_F(ScopeTest, MeterHoldsTheExtremesAndSinksBackOneStepACall) {
    // Trace values 10..50.
    for (size_t i = 0; i < 192; ++i) ring[1000 + i] = uint8_t(i % 2 ? 40 : 200);
    scopeview(1000);
    EXPECT_EQ(bar(10), 14);
    EXPECT_EQ(bar(50), 14);
    EXPECT_EQ(bar(9), 0);
    EXPECT_EQ(bar(51), 0);
    EXPECT_EQ(meter.scopelow, 11);
    EXPECT_EQ(meter.scopehigh, 49);
    scopeview(5000);  // silence
    EXPECT_EQ(bar(11), 14);
    EXPECT_EQ(bar(10), 0);
    EXPECT_EQ(bar(49), 14);
    EXPECT_EQ(bar(50), 0);
    EXPECT_EQ(marks(), 13);
}

TEST_F(ScopeTest, ClippingTurnsTheMeterRedAndFlashesTheEndMarksForFourCalls) {
    for (uint8_t extreme : {uint8_t(0), uint8_t(255)}) {
        scopeview(-1);
        ring[2000] = extreme;
        // Starting 50 bytes early puts the single extreme byte inside the window instead of at its
        // edge.
        scopeview(2000 - 50);
        EXPECT_EQ(bar(32), 13) << int(extreme);
        ring[2000] = 0x80;
        // The first entry is taken after the clipping call itself, so the four flashes are that
        // call and the three clean ones after it. The bar returns to its normal colour at once.
        std::vector<int> seen{marks()};
        for (int call = 0; call < 5; ++call) {
            scopeview(2000 - 50);
            EXPECT_EQ(bar(32), 14);
            seen.push_back(marks());
        }
        EXPECT_EQ(seen, (std::vector<int>{4, 4, 4, 4, 13, 13})) << int(extreme);
    }
}

// While one of the four scroll buttons is held down (and only down: no other state bit), the
// scope is left as it is.
TEST_F(ScopeTest, HeldScrollButtonKeepsTheScopeStill) {
    buttonsinit();
    for (size_t i = 0; i < 192; ++i) ring[1000 + i] = uint8_t(i % 2 ? 40 : 200);
    // Buttons 0 to 3 count from ScrollButtonsFirst, and 4 is the one just past them, which must
    // not hold the scope. The flags have to equal kButtonDown exactly, so down and up together
    // still draw.
    struct Case {
        int button;
        uint8_t flags;
        bool drawn;
    } cases[] = {{-1, 0, true},
                 {0, kButtonDown, false},
                 {3, kButtonDown, false},
                 {1, kButtonUp, true},
                 {2, kButtonDown | kButtonUp, true},
                 {4, kButtonDown, true}};
    for (const Case& c : cases) {
        buttonsinit();
        // Trace and meter go back to rest for each case, otherwise the drawing of the case before
        // would pass for a new one.
        scopeclear();
        scopeview(-1);
        if (c.button >= 0) buttons.ButtonTable[buttons.ScrollButtonsFirst + c.button].flags = c.flags;
        scopeview(1000);
        // When drawn, column 0 shows ring[1000] = 200 as 50; when held, it keeps the 32 from
        // scopeclear().
        EXPECT_EQ(gfx.trace.scopehistory[0] != 32, c.drawn) << c.button << " " << int(c.flags);
        EXPECT_EQ(bar(10) == 14, c.drawn) << c.button << " " << int(c.flags);
    }
    buttonsinit();
}

TEST_F(ScopeTest, WithoutHoldTheTraceStartsAtTheGivenOffset) {
    // The ramp makes a shift visible: column 0 must show (300 & 255) / 4 = 11.
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = uint8_t(i);
    scopeview(300);
    for (int i = 0; i < kScopeColumns; ++i) ASSERT_EQ(gfx.trace.scopehistory[i], ((300 + i) & 255) / 4) << i;
}

// A steady sine: after a few calls with Scope hold the trace shows the same phase wherever
// the pump's offset falls.
TEST_F(ScopeTest, HoldLocksOnToASteadyWave) {
    // One period is 64 bytes and the values run from 28 to 228, short of clipping.
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i] = uint8_t(std::lround(128 + 100 * std::sin(double(i) * 2 * M_PI / 64)));
    switches.scopehold = 1;
    std::vector<std::vector<uint8_t>> traces;
    for (int call = 0; call < 12; ++call) {
        // 373 is five periods and 53 bytes, so each call starts at another phase and equal traces
        // can only come from the hold.
        scopeview(1000 + 373 * call);
        traces.emplace_back(gfx.trace.scopehistory, gfx.trace.scopehistory + kScopeColumns);
    }
    // The first calls may still be settling; from the sixth on the traces must be identical.
    for (int call = 6; call < 12; ++call) EXPECT_EQ(traces[size_t(call)], traces[5]) << call;
    switches.scopehold = 0;
    scopeview(1000 + 373 * 12);
    EXPECT_NE(std::vector<uint8_t>(gfx.trace.scopehistory, gfx.trace.scopehistory + kScopeColumns), traces[5]);
}

TEST_F(ScopeTest, HoldSearchStopsBeforeTheRingEnd) {
    switches.scopehold = 1;
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = uint8_t(i * 37);
    // Only 14 bytes remain before the ring's end, so the search for a start finds nothing. The
    // drawing itself does wrap: column 14 shows ring[0].
    scopeview(16370);  // no candidate: the trace starts where asked
    for (int i = 0; i < kScopeColumns; ++i)
        ASSERT_EQ(gfx.trace.scopehistory[i], ring[(16370 + i) & kRingMask] / 4) << i;
}

TEST_F(ScopeTest, TitleFollowsTheSoundsDirection) {
    // The trailing blanks are part of the title: they wipe what a longer one left, as when the
    // input title follows the output title.
    struct Case {
        int16_t active, input;
        const char* title;
    } cases[] = {{0, 0, "Sound scope:        "}, {1, 0, "Output sound scope:  "}, {1, 1, "Input sound scope:  "}};
    for (const Case& c : cases) {
        soundengine.sndactive = c.active;
        soundengine.recording = c.input;
        scopetitle();
        EXPECT_EQ(testsupport::screen_text(53, 44, int(std::strlen(c.title))), c.title);
    }
    app.SelectedPanel = 7;
    // With the spectrum panel selected the title must not be drawn at all, so the whole display
    // memory is compared.
    std::vector<uint8_t> before(pc::display_memory(), pc::display_memory() + 640 * 800);
    scopetitle();
    EXPECT_EQ(std::vector<uint8_t>(pc::display_memory(), pc::display_memory() + 640 * 800), before);
    soundengine.sndactive = soundengine.recording = 0;
}

class SpectrumTest : public ScopeTest {
protected:
    // The base setup selects panel 6 and draws the scope, so panel 7 can only be chosen after it.
    void SetUp() override {
        ScopeTest::SetUp();
        app.SelectedPanel = 7;
    }
    // Rows of band b that are lit (colour 14); every row must be lit or unlit on both lines.
    static std::vector<int> lit(int b) {
        // Row 0 is the top. A row is two lines high with a third as a gap, and a band is 16 pixels
        // wide in steps of 24, so band 5, row 15 starts at (544, 413). Reading opposite corners
        // checks both lines and the full width.
        std::vector<int> rows;
        for (int j = 0; j < 16; ++j) {
            int x = 424 + 24 * b;
            int c = pixel(x, 368 + 3 * j);
            EXPECT_EQ(pixel(x + 15, 369 + 3 * j), c);
            EXPECT_TRUE(c == 14 || c == 1) << c;
            if (c == 14) rows.push_back(j);
        }
        return rows;
    }
};

TEST_F(SpectrumTest, BarsLightRowsFromTheBottom) {
    // The number of lit rows is peak / 16 - 1, and not below 0: 47 gives 1, 48 gives 2 and 255
    // gives 14, so the top two rows stay dark even at full scale.
    struct Case {
        uint8_t peak;
        std::vector<int> rows;
    } cases[] = {{0, {}},    {31, {}},       {32, {15}},
                 {47, {15}}, {48, {14, 15}}, {255, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}};
    for (const Case& c : cases) {
        for (int b = 0; b < 7; ++b) zstate.zpeaks[b] = c.peak;
        spectrumbars();
        for (int b = 0; b < 7; ++b) EXPECT_EQ(lit(b), c.rows) << "peak " << int(c.peak) << " band " << b;
    }
}

TEST_F(SpectrumTest, PanelClearsThePeaksAndShowsItsHeadings) {
    for (uint8_t& p : zstate.zpeaks) p = 200;
    spectrumpanel();
    EXPECT_EQ(testsupport::screen_text(52, 44, 25), "Digital Spectrum Analyzer");
    EXPECT_EQ(testsupport::screen_text(52, 52, 25), " 08 07 06 05 04 03 02    ");
    for (uint8_t p : zstate.zpeaks) EXPECT_EQ(p, 0);
    for (int b = 0; b < 7; ++b) EXPECT_TRUE(lit(b).empty());
}

TEST_F(SpectrumTest, PeakDecayTakesFullScaleToZeroInSixteenTicks) {
    for (uint8_t& p : zstate.zpeaks) p = 255;
    // A peak that is no multiple of 16 must stop at 0: 20 goes to 4 and then to 0, where a byte
    // that wrapped would jump to 244.
    zstate.zpeaks[3] = 20;
    for (int tick = 1; tick <= 15; ++tick) {
        peakdecay();
        EXPECT_EQ(zstate.zpeaks[0], 255 - 16 * tick);
    }
    EXPECT_EQ(zstate.zpeaks[3], 0);
    // Fifteen ticks leave 255 - 240 = 15, and the sixteenth takes that to 0.
    peakdecay();
    for (uint8_t p : zstate.zpeaks) EXPECT_EQ(p, 0);
}

TEST_F(SpectrumTest, ViewMeasuresAndDraws) {
    // A square wave with a period of four bytes belongs to band 5 alone of the two checked, and
    // its peak of 254 lights 254 / 16 - 1 = 14 rows.
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = i % 4 < 2 ? 0xFE : 0x00;
    spectrumview(8000);
    EXPECT_EQ(zstate.zpeaks[5], 254);
    EXPECT_EQ(lit(5).size(), 14u);
    EXPECT_TRUE(lit(4).empty());
}

}  // namespace
