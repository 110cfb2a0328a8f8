// Window titles, the info-line layouts, the time ruler, and the memory and disk boxes.
#include "views/info.h"
#include "fixture.h"
#include "gfx/draw.h"
#include "model/app.h"
#include "model/engine.h"
#include "model/smlist.h"
#include "sound/engine.h"
#include "store/state.h"
#include "support/case_name.h"
#include "views/screen.h"

namespace {

using testsupport::cell_attribute;
using testsupport::pixel;
using testsupport::screen_text;
using InfoView = ViewTest;

struct LayoutCase {
    int16_t mode;
    bool area, loop;
    const char* text;
};

class InfoLayouts : public InfoView, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(InfoLayouts, ShowTheirValues) {
    const LayoutCase& c = GetParam();
    int s = sample(1000);
    SampleSlot& slot = store.SampleTable[s];
    slot.Pos = 5;
    slot.DispStart = 0;
    slot.DispEnd = 592;
    slot.AreaStart = c.area ? 10 : -1;
    slot.AreaEnd = c.area ? 19 : 50;
    slot.Header.setLoopSet(c.loop);
    slot.Header.setLoopStart(100);
    slot.Header.setLoopEnd(200);
    // What a longer layout left there must go.
    textpos(3, 20);
    putstr(std::string(74, 'x').c_str(), 0x06);
    infoline(4, 20, int16_t(s), c.mode);
    std::string want = c.text;
    want.resize(74, ' ');
    EXPECT_EQ(screen_text(3, 20, 74), want);
    EXPECT_EQ(cell_attribute(4, 20), 0x06);
    if (!c.area && c.mode != 3) {
        EXPECT_EQ(slot.AreaEnd, -1) << "no area: no area end either";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, InfoLayouts,
    ::testing::Values(
        LayoutCase{0, true, true, " Pos:5        Size:1000      DispStart:0        DispEnd:592       1:1  "},
        LayoutCase{1, true, true, " Pos:5        Size:1000      AreaStart:10       AreaEnd:19        1:1  "},
        LayoutCase{1, false, true, " Pos:5        Size:1000            <no area set>            1:1  "},
        LayoutCase{2, true, true, " Pos:5        Size:1000      AreaLen:10        LoopLen:101        1:1  "},
        LayoutCase{2, false, false, " Pos:5        Size:1000      AreaLen:0         LoopLen:0          1:1  "},
        LayoutCase{3, true, true, " Pos:5        Size:1000      LoopStart:100      LoopEnd:200       1:1  "},
        LayoutCase{3, false, false, " Pos:5        Size:1000           <no loop set>             1:1  "}),
    [](const auto& i) {
        return testsupport::case_name("mode", i.param.mode, i.param.area ? "area" : "no_area",
                                      i.param.loop ? "loop" : "no_loop");
    });

// The zoom of a large sample keeps all its digits: where nine-digit numbers leave it too few
// cells the gaps close up, and what still does not fit is shown in a unit.
TEST_F(InfoView, TheZoomOfALargeSampleIsShownWhole) {
    struct Case {
        int32_t size, pos, dispstart, dispend, zoom;
        int16_t mode;
        const char* text;
    } cases[] = {
        {99999999, 0, 0, 99999999, 168919, 0,
         " Pos:0        Size:99999999  DispStart:0        DispEnd:99999999  1:168919"},
        {104857600, 0, 0, 104857600, 177124, 0, " Pos:0 Size:104857600 DispStart:0 DispEnd:104857600 1:177124"},
        {104857600, 0, 0, 104857600, 177124, 1,
         " Pos:0        Size:104857600        <no area set>            1:177124"},
        {900000000, 800000000, 800000000, 800592000, 1000, 0,
         " Pos:800000000 Size:900000000 DispStart:800000000 DispEnd:800592000 1:1000"},
        {900000000, 800000000, 10000000, 900000000, 1503378, 0,
         " Pos:800000000 Size:900000000 DispStart:10000000 DispEnd:900000000 1:1503k"},
        {900000000, 800000000, 100000000, 900000000, 1351352, 0,
         " Pos:800000000 Size:900000000 DispStart:100000000 DispEnd:900000000 1:1.4M"},
    };
    int s = sample(100);
    SampleSlot& slot = store.SampleTable[s];
    for (const Case& c : cases) {
        slot.Size = c.size;
        slot.Pos = c.pos;
        slot.DispStart = c.dispstart;
        slot.DispEnd = c.dispend;
        slot.Zoom = c.zoom;
        infoline(4, 20, int16_t(s), c.mode);
        std::string want = c.text;
        want.resize(74, ' ');
        EXPECT_EQ(screen_text(3, 20, 74), want) << c.size << " " << c.zoom;
    }
    slot.Size = 100;
}

struct RulerCase {
    int32_t rate, dispstart;
    int16_t zoom;
    std::vector<std::string> marks;
};

class Ruler : public InfoView, public ::testing::WithParamInterface<RulerCase> {};

TEST_P(Ruler, MarksEveryEightyColumns) {
    const RulerCase& c = GetParam();
    int s = sample(100);
    store.SampleTable[s].Header.setRate(c.rate);
    store.SampleTable[s].DispStart = c.dispstart;
    store.SampleTable[s].Zoom = c.zoom;
    textpos(3, 41);
    putstr("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 0x06);
    infoline(4, 41, int16_t(s), 4);
    std::string line = screen_text(3, 41, 74);
    for (int i = 0; i < 7; ++i) {
        std::string cell = line.substr(size_t(10 * i), 10);
        EXPECT_EQ(cell, c.marks[size_t(i)] + std::string(10 - c.marks[size_t(i)].size(), ' ')) << i;
    }
    EXPECT_EQ(line.substr(70), "    ");
    EXPECT_EQ(screen_text(77, 41, 1), "x") << "nothing past the line's 74 cells";
}

INSTANTIATE_TEST_SUITE_P(
    Times, Ruler,
    ::testing::Values(
        RulerCase{13000, 0, 100, {"\\.00", "\\.61", "\\01.23", "\\01.84", "\\02.46", "\\03.07", "\\03.69"}},
        RulerCase{13000,
                  2411500,
                  1,
                  {"\\03:05.50", "\\03:05.50", "\\03:05.51", "\\03:05.51", "\\03:05.52", "\\03:05.53", "\\03:05.53"}},
        RulerCase{10000, 0, 1000, {"\\.00", "\\08.00", "\\16.00", "\\24.00", "\\32.00", "\\40.00", "\\48.00"}},
        RulerCase{8000,
                  400000,
                  1000,
                  {"\\50.00", "\\01:00.00", "\\01:10.00", "\\01:20.00", "\\01:30.00", "\\01:40.00", "\\01:50.00"}},
        // A sample without a usable rate keeps the marks and shows no times.
        RulerCase{0, 5000, 10, {"\\", "\\", "\\", "\\", "\\", "\\", "\\"}},
        RulerCase{-13000, 0, 1, {"\\", "\\", "\\", "\\", "\\", "\\", "\\"}}),
    [](const auto& i) {
        return testsupport::case_name("rate", i.param.rate, "from", i.param.dispstart, "zoom", i.param.zoom);
    });

TEST_F(InfoView, RulerOfAHugePositionStaysInItsLine) {
    int s = sample(100);
    store.SampleTable[s].Header.setRate(1);
    store.SampleTable[s].DispStart = 2000000000;
    store.SampleTable[s].Zoom = 30000;
    textpos(77, 20);
    putch('x', 0x06);
    infoline(4, 20, int16_t(s), 4);
    EXPECT_EQ(screen_text(3, 20, 1), "\\");
    EXPECT_EQ(screen_text(77, 20, 1), "x");
}

TEST_F(InfoView, TitlesAndEmptyWindows) {
    int s = sample(10);
    store.SampleTable[s].FileName = "drums/KICK.SMP";
    app.WindowSample[0] = kNoSample;
    app.WindowSample[1] = int16_t(s);
    textpos(3, 20);
    putstr("leftover", 0x06);
    infoview(1);
    EXPECT_EQ(screen_text(11, 22, 24), "<empty>                 ");
    EXPECT_EQ(cell_attribute(11, 22), 0x98);
    EXPECT_EQ(screen_text(48, 22, 29), "drums/KICK.SMP (1)           ");
    EXPECT_EQ(screen_text(3, 20, 74), std::string(74, ' ')) << "blank info line without a sample";
    EXPECT_EQ(screen_text(3, 41, 6), " Pos:0");
}

TEST_F(InfoView, LongFileNamesAreCutToTheTitleField) {
    int s = sample(10);
    store.SampleTable[s].FileName = std::string(60, 'A');
    app.WindowSample[0] = int16_t(s);
    textpos(35, 22);
    putstr("U", 0x06);
    infoview(1);
    EXPECT_EQ(screen_text(11, 22, 24), std::string(19, 'A') + "\xAF (1)") << "cut with the mark, the number kept";
    EXPECT_EQ(screen_text(35, 22, 1), "U");
}

TEST_F(InfoView, TitlesOnlyWithBitZero) {
    int s = sample(10);
    store.SampleTable[s].FileName = "A.SMP";
    app.WindowSample[0] = int16_t(s);
    infoview(2);
    EXPECT_EQ(screen_text(11, 22, 5), "     ");
    infoview(1);
    EXPECT_EQ(screen_text(11, 22, 9), "A.SMP (1)");
}

TEST_F(InfoView, BarsMarkTheActiveWindow) {
    app.WindowSample[0] = int16_t(sample(10));
    app.ActiveWindow = 1;
    infoview(2);
    // Raised bars have a light edge, flat ones are all colour 9.
    EXPECT_EQ(pixel(13, 80), 9);
    EXPECT_EQ(pixel(13, 240), 10);
    EXPECT_EQ(pixel(17, 240), 5);
    app.ActiveWindow = 0;
    infoview(2);
    EXPECT_EQ(pixel(13, 80), 10);
    EXPECT_EQ(pixel(13, 240), 9);
    EXPECT_EQ(pixel(629, 80), 10) << "the right-hand bars too";
}

TEST_F(InfoView, MemoryBoxClampsItsTopAndShowsTheSamples) {
    for (int i = 1; i < 20; ++i) store.SampleTable[sample(10)].Name = "SMP" + std::to_string(i);
    store.SampleTable[7].Marked = 0x80;
    app.MemoryTop = 10;
    app.MemorySelection = 7;
    app.ListFocus = 0;
    listview(1);
    EXPECT_EQ(view.MemoryCount, 20);
    EXPECT_EQ(app.MemoryTop, 4);
    EXPECT_EQ(screen_text(45, 81, 12), "SMP4        ");
    EXPECT_EQ(screen_text(45, 96, 12), "SMP19       ");
    EXPECT_EQ(cell_attribute(45, 84), 0x50) << "marked and selected";
    EXPECT_EQ(cell_attribute(45, 85), 0x06);
    app.MemorySelection = 8;
    listview(1);
    EXPECT_EQ(cell_attribute(45, 84), 0x05) << "marked";
    EXPECT_EQ(cell_attribute(45, 85), 0x57) << "selected";
    EXPECT_EQ(pixel(8 * 45 + 97, 8 * 85 + 3), 5) << "the strip right of the entry in its background";
    // The thumb: 106 * 4 / 20 = 21 to 21 + 1696 / 20 = 105, 11 lines into the bar.
    EXPECT_EQ(pixel(465, 648 + 21 + 11), 14);
    EXPECT_NE(pixel(465, 648 + 21 + 10), 14);
    EXPECT_EQ(pixel(465, 648 + 105 + 11), 14);
    EXPECT_NE(pixel(465, 648 + 105 + 12), 14);
}

TEST_F(InfoView, SelectionBeyondTheEntriesResetsTheFocus) {
    sample(10);
    app.MemorySelection = 2;  // the clipboard and one sample
    app.ListFocus = 0;
    listview(1);
    EXPECT_EQ(app.MemorySelection, 0);
    EXPECT_EQ(app.ListFocus, -1);
    EXPECT_EQ(cell_attribute(45, 81), 0x06);
    EXPECT_EQ(screen_text(45, 83, 12), std::string(12, ' '));
    app.MemorySelection = -3;
    listview(1);
    EXPECT_EQ(app.MemorySelection, 0);
}

TEST_F(InfoView, DiskBoxShowsEntriesCutToTwelveCells) {
    disk.DiskCount = 3;
    disk.DiskEntries[0] = "averyveryverylongname.smp";
    disk.DiskEntries[1] = std::string(1, kDirectoryMark) + "sub";
    disk.DiskEntries[2] = std::string(1, kDirectoryMark) + "/";
    app.DiskSelection = 1;
    app.ListFocus = 1;
    listview(2);
    EXPECT_EQ(screen_text(62, 81, 12), "averyveryve\xAF") << "the mark says the name goes on";
    EXPECT_EQ(screen_text(62, 82, 4), "\x10sub");
    EXPECT_EQ(cell_attribute(62, 82), 0x57);
    EXPECT_EQ(screen_text(62, 83, 2), "\x10/");
    EXPECT_EQ(screen_text(62, 84, 12), std::string(12, ' '));
    EXPECT_EQ(screen_text(62, 79, 3), "*.*");
    // Few entries: the thumb fills the bar.
    EXPECT_EQ(pixel(8 * 75, 648 + 11), 14);
    EXPECT_EQ(pixel(8 * 75, 648 + 117), 14);
}

TEST_F(InfoView, SmListShowsTheRowsAroundTheAudibleEntry) {
    for (int i = 0; i < 10; ++i) sm.SmEntry[i] = 1;
    store.SampleTable[sample(10)].Name = "LONGNAMED.SMP";
    sm.SmEntry[3] = kSmPause;
    sm.SmEntry[8] = kSmRestart;
    sm.SmCount = 10;
    struct {
        int16_t pos;
        std::vector<std::string> rows;
        int highlighted;
    } cases[] = {
        {5, {"<SPACE> ", "LONGNAM\xAF", "LONGNAM\xAF", "LONGNAM\xAF", "LONGNAM\xAF", "<LOOP>  "}, 70},
        {0, {"LONGNAM\xAF", "LONGNAM\xAF", "LONGNAM\xAF", "<SPACE> ", "LONGNAM\xAF", "LONGNAM\xAF"}, 68},
        {9, {"LONGNAM\xAF", "<LOOP>  ", "LONGNAM\xAF", "        ", "        ", "        "}, 70},
    };
    for (const auto& c : cases) {
        soundengine.smpos = c.pos;
        drawsmlist();
        for (int r = 0; r < 6; ++r) {
            EXPECT_EQ(screen_text(45, 68 + r, 8), c.rows[size_t(r)]) << c.pos << " row " << r;
            if (c.rows[size_t(r)][0] != ' ') {
                EXPECT_EQ(cell_attribute(45, 68 + r), 68 + r == c.highlighted ? 0x57 : 0x06) << c.pos << " row " << r;
            }
        }
    }
}

}  // namespace
