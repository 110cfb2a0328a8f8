// The sample windows: the three drawing styles, DispEnd, the marks and a drawing cut short.
#include "fixture.h"
#include "gfx/draw.h"
#include "model/app.h"
#include "model/config.h"
#include "pc/keyboard.h"
#include "store/state.h"
#include "support/case_name.h"
#include "views/windows.h"

namespace {

using testsupport::pixel;
using Waveform = ViewTest;

constexpr int kTop = 24, kCentre = 88;  // upper window

std::vector<int> span(int a, int b) {
    std::vector<int> v;
    for (int y = a; y <= b; ++y) v.push_back(y);
    return v;
}

TEST_F(Waveform, HundredBytesAtZoomOneFillTheirColumnsAndDispEnd) {
    int s = shown(0, std::vector<uint8_t>(100, 0x80), 1);
    store.SampleTable[s].Pos = 50;
    windraw(0);
    EXPECT_EQ(store.SampleTable[s].DispEnd, 100);
    for (int x = 24; x <= 124; ++x)
        if (x != 74) {
            EXPECT_EQ(pixel(x, kCentre), 14) << x;
        }
    // Point 99 joins into column 124; beyond it only the centre line.
    for (int x = 125; x <= 615; ++x) ASSERT_EQ(pixel(x, kCentre), 1) << x;
    EXPECT_EQ(lines_of(300, 0, kTop, kTop + 127).size(), 127u);
    EXPECT_EQ(pixel(74, kTop), 3) << "the cursor at Pos 50";
    EXPECT_EQ(view.windowbusy, 0);
}

TEST_F(Waveform, PlainStyleJoinsConsecutivePointsHalfwayInBetween) {
    shown(0, {0x80, 0xFF, 0x00}, 1);
    windraw(0);
    drawcursor(0);  // out of the way
    EXPECT_EQ(lines_of(24, 14, kTop, kTop + 127), std::vector<int>{kCentre});
    EXPECT_EQ(lines_of(25, 14, kTop, kTop + 127), span(88, 119));  // 0x80 to halfway to 0xFF
    EXPECT_EQ(lines_of(26, 14, kTop, kTop + 127), span(87, 151));  // the rest of the rise, half the fall
    EXPECT_EQ(lines_of(27, 14, kTop, kTop + 127), span(24, 87)) << "the fall to 0 ends in column 27";
}

struct StyleCase {
    int16_t zoom;
    int16_t emphasis;
    int16_t drawn_zoom;
    int columns;  // columns with waveform pixels for the 12-byte fixture below
};

class WaveStyles : public Waveform, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(WaveStyles, ZoomRoundingAndColumnsUsed) {
    const StyleCase& c = GetParam();
    switches.emphasis = c.emphasis;
    std::vector<uint8_t> bytes(12, 0x00);
    int s = shown(0, bytes, c.zoom);
    windraw(0);
    drawcursor(0);
    EXPECT_EQ(store.SampleTable[s].Zoom, c.drawn_zoom);
    EXPECT_EQ(store.SampleTable[s].DispEnd, 12);
    int used = 0;
    for (int x = 24; x <= 615; ++x) used += !lines_of(x, 14, kTop, kTop + 127).empty();
    EXPECT_EQ(used, c.columns);
}

INSTANTIATE_TEST_SUITE_P(Emphasis, WaveStyles,
                         ::testing::Values(StyleCase{1, 1, 1, 13},   // plain: 12 points and the join-in
                                           StyleCase{3, 1, 3, 5},    // plain still at 3: points 0, 3, 6, 9
                                           StyleCase{5, 1, 6, 3},    // two points a column, 3 bytes apart
                                           StyleCase{5, 0, 5, 4},    // without the curve: plain, 3 points
                                           StyleCase{16, 1, 16, 2},  // two points a column, 8 apart
                                           StyleCase{17, 1, 17, 1},  // a bar
                                           StyleCase{20, 1, 20, 1}),
                         [](const auto& i) {
                             return testsupport::case_name("zoom", i.param.zoom, "emphasis", i.param.emphasis);
                         });

TEST_F(Waveform, EmphasisDrawsTwoPointsEachColumn) {
    // Zoom 5 becomes 6: points at bytes 0, 3, 6, 9 and two of them share each column.
    shown(0, {0x80, 0, 0, 0xFF, 0, 0, 0x00, 0, 0, 0x80, 0, 0}, 5);
    windraw(0);
    drawcursor(0);
    EXPECT_EQ(store.SampleTable[app.WindowSample[0]].Zoom, 6);
    EXPECT_EQ(lines_of(24, 14, kTop, kTop + 127), std::vector<int>{kCentre});
    EXPECT_EQ(lines_of(25, 14, kTop, kTop + 127), span(87, 151));  // up to 0xFF and half way back
    EXPECT_EQ(lines_of(26, 14, kTop, kTop + 127), span(24, 88));   // down to 0 and back to the centre
    EXPECT_TRUE(lines_of(27, 14, kTop, kTop + 127).empty());
}

TEST_F(Waveform, LargeZoomsDrawAmplitudeBars) {
    std::vector<uint8_t> bytes(60, 0x80);
    bytes[0] = 0xFF;
    bytes[20] = 0x80;
    bytes[40] = 0x40;
    shown(0, bytes, 20);
    windraw(0);
    drawcursor(0);
    EXPECT_EQ(lines_of(24, 14, kTop, kTop + 127), span(kCentre - 63, kCentre + 63));
    EXPECT_EQ(lines_of(25, 14, kTop, kTop + 127), std::vector<int>{kCentre});
    EXPECT_EQ(lines_of(26, 14, kTop, kTop + 127), span(kCentre - 32, kCentre + 32));
    EXPECT_TRUE(lines_of(27, 14, kTop, kTop + 127).empty());
}

TEST_F(Waveform, DrawingCrossesChunksAndStopsAtTheLastColumn) {
    // 400 bars of 100 bytes each over three chunks, then the full window of 592 columns.
    int s = sample(40000, 0);
    app.WindowSample[1] = int16_t(s);
    store.SampleTable[s].Zoom = 100;
    store.SampleTable[s].Pos = 40000;
    windraw(1);
    EXPECT_EQ(store.SampleTable[s].DispEnd, 40000);
    EXPECT_EQ(pixel(423, 192 + 1), 14);
    EXPECT_EQ(pixel(424, 192 + 64), 3 ^ 1) << "the cursor on the centre line after the last byte";
    EXPECT_EQ(pixel(425, 192 + 64), 1);
    int full = sample(60000, 0);
    app.WindowSample[1] = int16_t(full);
    store.SampleTable[full].Zoom = 100;
    windraw(1);
    EXPECT_EQ(store.SampleTable[full].DispEnd, 592 * 100);
    EXPECT_EQ(pixel(615, 192 + 1), 14);
    EXPECT_EQ(pixel(616, 192 + 1), 0) << "the frame's fill next to the window";
}

TEST_F(Waveform, WindowWithoutSampleShowsOnlyTheCentreLine) {
    fillbox(24, 24, 615, 151, 7);
    app.WindowSample[0] = kNoSample;
    windraw(0);
    EXPECT_EQ(lines_of(300, 1, kTop, kTop + 127), std::vector<int>{kCentre});
    EXPECT_EQ(lines_of(300, 0, kTop, kTop + 127).size(), 127u);
    EXPECT_EQ(view.windowbusy, 0);
}

TEST_F(Waveform, SamplerateFollowsTheActiveWindow) {
    int a = shown(0, {0x80}, 1), b = shown(1, {0x80}, 1);
    store.SampleTable[a].Header.setRate(8000);
    store.SampleTable[b].Header.setRate(22050);
    app.ActiveWindow = 0;
    windraw(1);
    EXPECT_EQ(app.Samplerate, 8000);
}

TEST_F(Waveform, AWaitingKeyCutsTheDrawingShortAndAsksForItAgain) {
    std::vector<uint8_t> bytes(600, 0xFF);
    int s = shown(1, bytes, 1);
    store.SampleTable[s].Pos = 600;
    app.ActiveWindow = 1;
    ASSERT_TRUE(pc::bios_stuffkey(0x1E61));
    windraw(1);
    EXPECT_TRUE(lines_of(300, 14, 192, 319).empty());
    EXPECT_EQ(app.WindowDirty, 1) << "the active window is drawn again after the key";
    app.WindowDirty = 0;
    shown(0, bytes, 1);
    windraw(0);  // the other window, cut short too, asks for itself
    EXPECT_EQ(app.WindowDirty, 2);
    pc::bios_readkey();
    app.WindowDirty = 0;
    windraw(1);
    EXPECT_EQ(app.WindowDirty, 0);
    EXPECT_FALSE(lines_of(300, 14, 192, 319).empty());
}

TEST_F(Waveform, CursorDrawnTwiceLeavesTheWindowAsItWas) {
    int s = shown(0, std::vector<uint8_t>(200, 0x90), 1);
    store.SampleTable[s].Pos = 10;
    windraw(0);
    auto before = snapshot();
    drawcursor(0);
    EXPECT_NE(snapshot(), before);
    EXPECT_EQ(pixel(34, kTop), 0);
    drawcursor(0);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Waveform, CursorBeyondTheSizeIsPulledBack) {
    int s = shown(0, std::vector<uint8_t>(100, 0x80), 1);
    store.SampleTable[s].Pos = 40;
    windraw(0);
    drawcursor(0);  // removed
    store.SampleTable[s].Pos = 500;
    drawcursor(0);
    EXPECT_EQ(store.SampleTable[s].Pos, 100);
    EXPECT_EQ(lines_of(124, 3, kTop, kTop + 127).size(), 127u) << "one column after the last byte";
}

// The cursor stands in exactly one column after each move, the column of the new position
// counted from DispStart, which need not be a multiple of Zoom.
TEST_F(Waveform, SetposMovesTheCursorWhenItChangesColumn) {
    struct Case {
        int16_t zoom;
        int32_t dispstart, from, to;
        int column;
    } cases[] = {
        {2, 0, 0, 1, 0},    {2, 0, 0, 20, 10},  {2, 0, 21, 20, 10},     {10, 5, 14, 15, 1},
        {10, 5, 15, 14, 0}, {10, 5, 24, 16, 1}, {2, 0, 1000, 999, 499},
    };
    for (const Case& c : cases) {
        int s = shown(0, std::vector<uint8_t>(1000, 0x80), c.zoom);
        store.SampleTable[s].DispStart = c.dispstart;
        store.SampleTable[s].Pos = c.from;
        windraw(0);
        smpsetpos(0, c.to);
        EXPECT_EQ(store.SampleTable[s].Pos, c.to) << c.from << " to " << c.to;
        std::vector<int> drawn;
        for (int x = 24; x <= 615; ++x)
            if (pixel(x, kTop) == 3) drawn.push_back(x - 24);
        EXPECT_EQ(drawn, std::vector<int>{c.column}) << c.from << " to " << c.to;
    }
}

struct AreaCase {
    int32_t start, end, disp;
    int first, last;  // columns of the band, -1 none
};

class AreaBand : public Waveform, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(AreaBand, IsClippedToTheWindow) {
    const AreaCase& c = GetParam();
    int s = sample(5000, 0x80);
    app.WindowSample[0] = int16_t(s);
    SampleSlot& slot = store.SampleTable[s];
    slot.Zoom = 2;
    slot.Pos = 5000;
    slot.DispStart = c.disp;
    slot.AreaStart = c.start;
    slot.AreaEnd = c.end;
    windraw(0);
    std::vector<int> band;
    for (int x = 24; x <= 615; ++x)
        if (pixel(x, kTop) == 1) band.push_back(x);
    if (c.first < 0) {
        EXPECT_TRUE(band.empty());
    } else {
        ASSERT_FALSE(band.empty());
        EXPECT_EQ(band.front(), c.first);
        EXPECT_EQ(band.back(), c.last);
        EXPECT_EQ(int(band.size()), c.last - c.first + 1);
    }
    EXPECT_EQ(slot.HiliteStart, int16_t((c.start - c.disp) / 2));
}

INSTANTIATE_TEST_SUITE_P(Areas, AreaBand,
                         ::testing::Values(AreaCase{10, 29, 0, 29, 38},        // inside
                                           AreaCase{0, 99, 1000, -1, -1},      // wholly left
                                           AreaCase{500, 1099, 1000, 24, 73},  // from left into the window
                                           AreaCase{3000, 4000, 0, -1, -1},    // wholly right
                                           AreaCase{0, 4999, 100, 24, 615}),   // over the whole window
                         [](const auto& i) {
                             return testsupport::case_name("area", i.param.start, "to", i.param.end, "shown_from",
                                                           i.param.disp);
                         });

TEST_F(Waveform, LoopBracketsOpenTowardsTheLoop) {
    int s = shown(0, std::vector<uint8_t>(300, 0x80), 1);
    store.SampleTable[s].Pos = 300;
    store.SampleTable[s].Header.setLoopSet(true);
    store.SampleTable[s].Header.setLoopStart(100);
    store.SampleTable[s].Header.setLoopEnd(200);
    windraw(0);
    int a = 124, b = 224;
    EXPECT_EQ(lines_of(a, 7, kTop + 2, kTop + 125).size(), 123u) << "the column but where it crosses the wave";
    EXPECT_EQ(pixel(a, kCentre), 14 ^ 7);
    for (int x = a; x <= a + 5; ++x) EXPECT_EQ(pixel(x, kTop), 7) << x;
    EXPECT_EQ(pixel(a + 6, kTop), 0);
    EXPECT_EQ(pixel(a - 1, kTop), 0);
    EXPECT_EQ(pixel(a + 2, kTop + 1), 7);
    EXPECT_EQ(pixel(a + 3, kTop + 1), 0);
    for (int x = b - 5; x <= b; ++x) EXPECT_EQ(pixel(x, kTop + 127), 7) << x;
    EXPECT_EQ(pixel(b + 1, kTop + 127), 0);
    EXPECT_EQ(pixel(b - 2, kTop + 126), 7);
    EXPECT_EQ(pixel(b - 3, kTop + 126), 0);
    auto before = snapshot();
    drawloop(0);
    drawloop(0);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Waveform, MarksOnlyRefreshKeepsTheWaveform) {
    int s = shown(0, std::vector<uint8_t>(100, 0x80), 1);
    store.SampleTable[s].Pos = 50;
    windraw(0);
    auto before = snapshot();
    windraw(int16_t(0 + kMarksOnly));
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
