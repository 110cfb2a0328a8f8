// The start screen as start-up leaves it, read back from the frame buffer; the status panels
// and the Vars adjustments.
#include "views/screen.h"
#include "driver/zstate.h"
#include "fixture.h"
#include "gfx/draw.h"
#include "model/app.h"
#include "model/config.h"
#include "pc/keyboard.h"
#include "store/state.h"
#include "support/case_name.h"
#include "views/info.h"
#include "views/windows.h"

namespace {

using testsupport::cell_attribute;
using testsupport::pixel;
using testsupport::screen_text;

class StartScreen : public ViewTest {
protected:
    // What start-up does from the disk scan on: the screen, two empty samples, both windows.
    void startup() {
        home.write("drum.smp", std::string(10, '\x80'));
        diskscan();
        redrawall();
        ASSERT_EQ(smpnamed("NoName"), (NamedResult{Named::Made, 1}));
        ASSERT_EQ(smpnamed("NoName2"), (NamedResult{Named::Made, 2}));
        app.WindowSample[1] = 1;
        app.WindowSample[0] = 2;
        app.ActiveWindow = 1;
        infoview(1);
        listview(255);
        windraw(0);
        windraw(1);
    }
};

TEST_F(StartScreen, TitleHeadingsAndBoxNames) {
    startup();
    EXPECT_EQ(screen_text(1, 1, 13), "Korvante V3.0");
    EXPECT_EQ(cell_attribute(1, 1), 0x98);
    struct {
        int column, row, fine;
        const char* text;
    } headings[] = {{45, 66, 4, "SM-list:"},    {45, 97, 6, "   Memory    "}, {62, 97, 6, "    Disk     "},
                    {20, 62, 4, "Misc.Modify"}, {20, 67, 4, "  Filters  "},   {20, 74, 4, "  Volume   "},
                    {20, 83, 4, "  Chords   "}, {32, 62, 4, " Position  "},   {32, 67, 4, "Resampling "},
                    {32, 74, 4, "  Special  "}};
    for (const auto& h : headings) {
        EXPECT_EQ(screen_text(h.column, h.row, int(std::strlen(h.text)), h.fine), h.text) << h.text;
        int first = int(std::strspn(h.text, " "));
        EXPECT_EQ(cell_attribute(h.column + first, h.row, h.fine), 0x98) << h.text;
    }
}

TEST_F(StartScreen, FramesAndPanels) {
    startup();
    EXPECT_EQ(pixel(1, 10), 10) << "the whole-screen frame's light edge";
    EXPECT_EQ(pixel(300, 160), 0) << "the upper info line's field";
    EXPECT_EQ(pixel(8 * 45 + 1, 8 * 60 + 2), 9) << "the SM area's panel";
    EXPECT_EQ(pixel(8 * 46, 8 * 58), 0) << "the status line's field";
    EXPECT_EQ(pixel(8 * 62 - 3, 8 * 79), 5) << "the disk mask line's edge";
    EXPECT_EQ(pixel(8 * 53, 8 * 46), 0) << "the status panel's field";
}

TEST_F(StartScreen, WindowsTitlesAndInfoLines) {
    startup();
    EXPECT_EQ(screen_text(11, 22, 12), "NoName2 (2) ");
    EXPECT_EQ(screen_text(48, 22, 12), "NoName (1)  ");
    EXPECT_EQ(screen_text(3, 20, 30), " Pos:0        Size:0         D");
    EXPECT_EQ(screen_text(3, 41, 30), " Pos:0        Size:0         D");
    EXPECT_EQ(cell_attribute(4, 41), 0x06);
    // Empty samples: the centre line, and the cursor at position 0 in the first column.
    EXPECT_EQ(pixel(300, 88), 1);
    EXPECT_EQ(pixel(300, 256), 1);
    EXPECT_EQ(pixel(24, 30), 3);
    EXPECT_EQ(pixel(24, 88), 1 ^ 3);
    EXPECT_EQ(pixel(25, 200), 0);
    EXPECT_EQ(pixel(13, 240), 10) << "the lower window is active";
    EXPECT_EQ(pixel(13, 80), 9);
}

TEST_F(StartScreen, BoxesAndMemoryPanel) {
    startup();
    EXPECT_EQ(screen_text(45, 81, 12), "<ClipBoard> ");
    EXPECT_EQ(screen_text(45, 82, 12), "NoName      ");
    EXPECT_EQ(screen_text(45, 83, 12), "NoName2     ");
    EXPECT_EQ(cell_attribute(45, 81), 0x06) << "no box has the focus at start";
    EXPECT_EQ(screen_text(62, 81, 8), "drum.smp");
    EXPECT_EQ(screen_text(62, 82, 3), "\x10..");
    EXPECT_EQ(screen_text(62, 83, 2), "\x10/");
    EXPECT_EQ(screen_text(62, 79, 3), "*.*");
    EXPECT_EQ(screen_text(53, 45, 8), "  Free: ");
    EXPECT_EQ(screen_text(53, 51, 12), "Samplerate: ");
    EXPECT_EQ(screen_text(53, 47, 8), "(Total: ");
    EXPECT_EQ(app.WindowDirty, 0xFF) << "redrawall asks for both windows";
}

using Panels = ViewTest;

TEST_F(Panels, MemoryPanelFigures) {
    constexpr int64_t K = 1024, M = K * K, G = M * K;
    struct Case {
        int64_t disk, ems, diskfree, emsfree;
        const char *free, *total, *diskline, *emsline;
        int64_t memory = 0, memoryfree = 0;  // the machine's, which only Total and Free show
    } cases[] = {
        // "Free" leaves out the 65535 bytes a disk keeps back.
        {4096 * K, 0, 1024 * K + 65535, 0, "  Free: 25%  ", "(Total: 1087K/4096K)", " (Disk: 1087K/4096K)",
         "  (EMS:    0K/   0K)"},
        {9999 * K, 16 * M, 9999 * K, 8 * M, "  Free: 68%  ", "(Total:   17M/  25M)", " (Disk: 9999K/9999K)",
         "  (EMS: 8192K/  16M)"},
        {500 * G, 0, 120 * G, 0, "  Free: 23%  ", "(Total:  120G/ 500G)", " (Disk:  120G/ 500G)",
         "  (EMS:    0K/   0K)"},
        {9 * G, 0, 9 * G - 1, 0, "  Free: 99%  ", "(Total: 9215M/9216M)", " (Disk: 9215M/9216M)",
         "  (EMS:    0K/   0K)"},
        {0, 0, 0, 0, "  Free:  0%  ", "(Total:    0K/   0K)", " (Disk:    0K/   0K)", "  (EMS:    0K/   0K)"},
        {4 * G, 0, 4 * G, 0, "  Free: 87%  ", "(Total: 7168M/8192M)", " (Disk: 4096M/4096M)", "  (EMS:    0K/   0K)",
         4 * G, 3 * G},
    };
    app.Samplerate = 22050;
    for (const Case& c : cases) {
        store.VmSize = {.Ems = c.ems, .Disk = c.disk, .Memory = c.memory, .Total = c.ems + c.disk + c.memory};
        store.VmFree = {.Ems = c.emsfree,
                        .Disk = c.diskfree,
                        .Memory = c.memoryfree,
                        .Total = c.emsfree + c.diskfree + c.memoryfree};
        panelview(255);
        EXPECT_EQ(screen_text(53, 45, 13), c.free) << c.total;
        EXPECT_EQ(screen_text(53, 47, 20), c.total);
        EXPECT_EQ(screen_text(53, 48, 20), c.diskline);
        EXPECT_EQ(screen_text(53, 49, 20), c.emsline);
    }
    EXPECT_EQ(screen_text(53, 51, 22), "Samplerate: 22050 Hz  ");
}

TEST_F(Panels, DebugPanelsShowNoValuesOutsideTheTables) {
    app.SelectedPanel = 2;
    view.panelindex = 0;
    panelview(255);
    EXPECT_EQ(screen_text(53, 45, 8), "Chunk 0:");
    EXPECT_EQ(screen_text(53, 47, 6), "Where:");
    EXPECT_EQ(screen_text(64, 46, 10), "chnk: use:");
    for (int16_t k : {int16_t(-1), int16_t(1024), int16_t(30000)}) {
        view.panelindex = 0;
        panelview(255);
        view.panelindex = k;
        panelview(1);  // as after PREV or NEXT: the values of chunk 0 go
        EXPECT_EQ(screen_text(53, 45, 6), "Chunk ") << k;
        EXPECT_EQ(screen_text(53, 47, 8), "        ") << k;
        EXPECT_EQ(screen_text(53, 50, 8), "        ") << k;
    }
    app.SelectedPanel = 3;
    zstate.zintson = 1;
    view.panelindex = 0;
    panelview(255);
    EXPECT_EQ(screen_text(53, 47, 8), "FChunk:0");
    EXPECT_EQ(screen_text(53, 51, 20), "zintson:1 zsndena:0 ");
    for (int16_t k : {int16_t(-5), int16_t(65), int16_t(-32768)}) {
        view.panelindex = 0;
        panelview(255);
        view.panelindex = k;
        panelview(1);
        EXPECT_EQ(screen_text(53, 45, 7), "Sample ") << k;
        EXPECT_EQ(screen_text(53, 47, 9), "         ") << k;
        EXPECT_EQ(screen_text(53, 52, 7), "zdebug:") << k;
    }
    zstate.zintson = 0;
}

TEST_F(Panels, VarsPanelLimitsItsLineAndHighlightsIt) {
    app.SelectedPanel = 4;
    app.Samplerate = 13000;
    switches.mixvolpaste = 75;
    struct {
        int16_t index, line;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}};
    for (const auto& c : cases) {
        view.panelindex = c.index;
        panelview(255);
        EXPECT_EQ(view.panelindex, c.line);
        const int rows[3] = {45, 47, 48};
        for (int l = 0; l < 3; ++l) EXPECT_EQ(cell_attribute(54, rows[l]), l == c.line ? 0x07 : 0x06) << c.index;
    }
    EXPECT_EQ(screen_text(53, 45, 22), "Samplerate: 13000 Hz  ");
    EXPECT_EQ(screen_text(53, 47, 19), " Mixvol/paste: 75% ");
    EXPECT_EQ(screen_text(53, 48, 19), "Mixvol/sample: 100%");
}

TEST_F(Panels, ScopePanelDrawsItsCentreLine) {
    app.SelectedPanel = 6;
    panelview(1);
    EXPECT_EQ(pixel(416, 392), 15);
    EXPECT_EQ(pixel(607, 392), 15);
    EXPECT_EQ(pixel(608, 392), 0);
    EXPECT_EQ(pixel(500, 391), 0);
}

struct AdjustCase {
    int16_t line, kind;
    int32_t before, after;
};

class VarsAdjust : public ViewTest, public ::testing::WithParamInterface<AdjustCase> {};

TEST_P(VarsAdjust, StepsAndLimits) {
    const AdjustCase& c = GetParam();
    app.SelectedPanel = 4;
    view.panelindex = c.line;
    int s = sample(10);
    app.WindowSample[1] = int16_t(s);
    app.ActiveWindow = 1;
    app.Samplerate = c.line == 0 ? c.before : 13000;
    switches.mixvolpaste = int16_t(c.line == 1 ? c.before : 100);
    switches.mixvolsample = int16_t(c.line == 2 ? c.before : 100);
    EXPECT_EQ(varsadjust(c.kind), Adjusted::Done);
    int32_t now = c.line == 0 ? app.Samplerate : c.line == 1 ? switches.mixvolpaste : switches.mixvolsample;
    EXPECT_EQ(now, c.after);
    if (c.line == 0) {
        EXPECT_EQ(store.SampleTable[s].Header.Rate(), c.after) << "the active sample takes the rate";
    }
    EXPECT_EQ(app.InfoDirty, 1);
    EXPECT_EQ(app.PanelDirty, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, VarsAdjust,
    ::testing::Values(AdjustCase{0, 3, 13000, 13100}, AdjustCase{0, 4, 13000, 14000}, AdjustCase{0, -4, 13000, 12000},
                      AdjustCase{0, -1, 13000, 12999}, AdjustCase{0, 2, 13000, 13010}, AdjustCase{0, -4, 500, 1},
                      AdjustCase{0, 4, 99500, 99999}, AdjustCase{1, 3, 100, 110}, AdjustCase{1, 4, 100, 150},
                      AdjustCase{1, -2, 100, 95}, AdjustCase{1, -4, 20, 0}, AdjustCase{2, 4, 980, 999},
                      AdjustCase{2, 1, 100, 101}, AdjustCase{2, -3, 100, 90}),
    [](const auto& i) {
        return testsupport::case_name("line", i.param.line, "step", i.param.kind, "from", i.param.before);
    });

TEST_F(Panels, VarsAdjustOnAnotherPanelOnlyAsksForRedraws) {
    app.SelectedPanel = 1;
    view.panelindex = 0;
    app.Samplerate = 13000;
    EXPECT_EQ(varsadjust(4), Adjusted::Done);
    EXPECT_EQ(app.Samplerate, 13000);
    EXPECT_EQ(app.InfoDirty, 1);
    EXPECT_EQ(app.PanelDirty, 1);
}

TEST_F(Panels, AnEmptyAnswerChangesNothing) {
    app.SelectedPanel = 4;
    for (int16_t line : std::initializer_list<int16_t>{0, 1, 2}) {
        view.panelindex = line;
        app.Samplerate = 13000;
        app.InfoDirty = app.PanelDirty = 0;
        pc::bios_stuffkey(0x011B);  // Esc leaves the question empty
        EXPECT_EQ(varsadjust(kVarsAsk), Adjusted::Unanswered);
        EXPECT_EQ(app.Samplerate, 13000);
        EXPECT_EQ(switches.mixvolpaste, 100);
        EXPECT_EQ(switches.mixvolsample, 100);
        EXPECT_EQ(app.InfoDirty, 0);
        EXPECT_EQ(app.PanelDirty, 0);
    }
}

TEST_F(Panels, AttributeChartShowsEveryAttribute) {
    attrchart();
    for (int a : {0x01, 0x12, 0x5E, 0x98, 0xF0}) EXPECT_EQ(cell_attribute(3 + a % 16, 81 + a / 16), a) << a;
    EXPECT_EQ(screen_text(3 + 0x98 % 16, 81 + 0x98 / 16, 1), "x");
}

}  // namespace
