#include "gui/buttons.h"

#include <sstream>
#include <string>
#include <vector>

#include "core/mainloop.h"
#include "driver/zstate.h"
#include "gfx/keys.h"
#include "gui_fixture.h"
#include "model/app.h"
#include "model/commands.h"
#include "model/config.h"
#include "model/engine.h"
#include "model/fatal.h"
#include "sound/engine.h"
#include "sound/mixer.h"

namespace {

using testsupport::cell_attribute;
using testsupport::pixel;
using testsupport::screen_text;

// Every button: index | label | command id | key | columns | rows | kind at creation.
constexpr const char* kTable = R"(
0 | "Upper:" | 5 | - | 4-9 | 22 | plain
1 | "Lower:" | 6 | - | 41-46 | 22 | plain
2 | break, "  STOP " | 311 | Enter (13) | 3-10 | 52-54 | plain
3 | break, " HALT " | 312 | Ctrl+Enter (10) | 12-17 | 52-54 | plain
4 | " Area " | 302 | '1' (49) | 12-17 | 44 | radio
5 | " Loop " | 303 | '2' (50) | 12-17 | 46 | radio
6 | "Screen" | 304 | '3' (51) | 12-17 | 48 | radio, selected
7 | "Sample" | 305 | '4' (52) | 12-17 | 50 | radio
8 | break, break, "  PLAY " | 301 | Space (32) | 3-10 | 44-48 | run
9 | break, " RECORD " | 315 | 'r' (114) | 3-10 | 56-58 | run
10 | break, "ANALYZ" | 316 | 'a' (97) | 12-17 | 56-58 | run
11 | "Loop" | 309 | 'L' (76) | 3-7 | 50 | toggle, on
12 | "C" | 310 | 'C' (67) | 9-10 | 50 | toggle, off
13 | break, glyph 0x11, glyph 0x11 | 22 | - | 53-54 | 54-56 | plain
14 | break, " ", glyph 0x11, " " | 23 | - | 56-58 | 54-56 | plain
15 | break, " ", glyph 0x10, " " | 24 | - | 60-62 | 54-56 | plain
16 | break, glyph 0x10, glyph 0x10 | 25 | - | 64-65 | 54-56 | plain
17 | "PREV" | 20 | '<' (60) | 68-71 | 54 | plain
18 | "NEXT" | 21 | '>' (62) | 73-76 | 54 | plain
19 | "SET VALUE" | 26 | '*' (42) | 68-76 | 56 | plain
20 | "VIEW ALL" | 30 | 'v' (118) | 20-30 | 44 | plain
21 | "ZOOM AREA" | 31 | 'z' (122) | 20-30 | 46 | plain
22 | "UNZOOM" | 32 | 'u' (117) | 20-30 | 48 | plain
23 | "MARK SCRN" | 33 | 'm' (109) | 20-30 | 50 | plain
24 | "UNMARK" | 34 | 'n' (110) | 20-30 | 52 | plain
25 | glyph 0x11, glyph 0x11, glyph 0x11 | 36 | ';' (59) | 20-22 | 56 | plain
26 | "[F]" | 54 | - | 24-26 | 56 | plain
27 | glyph 0x10, glyph 0x10, glyph 0x10 | 37 | ':' (58) | 28-30 | 56 | plain
28 | "BEG" | 50 | ',' (44) | 20-22 | 54 | plain
29 | "POS" | 38 | 'P' (80) | 24-26 | 54 | plain
30 | "END" | 51 | '.' (46) | 28-30 | 54 | plain
31 | "Ar", glyph 0x10, "Lo" | 52 | - | 20-24 | 60 | plain
32 | "Lo", glyph 0x10, "Ar" | 53 | - | 26-30 | 60 | plain
33 | "SampleRate" | 27 | '?' (63) | 20-30 | 58 | plain
34 | "CUT" | 401 | 'c' (99) | 32-42 | 44 | plain
35 | "COPY" | 402 | 'o' (111) | 32-42 | 46 | plain
36 | "DUPLICATE" | 409 | 'd' (100) | 32-42 | 48 | plain
37 | "PASTE" | 403 | 'p' (112) | 32-42 | 50 | plain
38 | "MIX" | 404 | 'x' (120) | 32-42 | 52 | plain
39 | "ZERO" | 405 | 'Z' (90) | 32-42 | 54 | plain
40 | "REMOVE" | 408 | 'D' (68) | 32-42 | 56 | plain
41 | "PASTE ZERO" | 407 | 'X' (88) | 32-42 | 58 | plain
42 | "SAVE AREA" | 406 | 'S' (83) | 32-42 | 60 | plain
43 | "Amiga<->PC" | 1004 | 'A' (65) | 20-30 | 64 | plain
44 | "SB/digfix" | 1013 | 'F' (70) | 20-30 | 66 | plain
45 | "Boost:hi" | 1006 | - | 20-30 | 69 | plain
46 | "F:Hi-pass" | 1007 | - | 20-30 | 71 | plain
47 | "F:Lo-pass" | 1005 | - | 20-30 | 73 | plain
48 | "MaximizeVol" | 1001 | - | 20-30 | 76 | plain
49 | "Set volume" | 1002 | - | 20-30 | 78 | plain
50 | "Slide vol." | 1003 | - | 20-30 | 80 | plain
51 | "Smooth ends" | 1010 | - | 20-30 | 82 | plain
52 | "MakeMajor" | 1021 | - | 20-30 | 85 | plain
53 | "MakeMinor" | 1022 | - | 20-30 | 87 | plain
54 | "MakeCustom" | 1024 | - | 20-30 | 89 | plain
55 | "MoveCenter" | 1019 | - | 32-42 | 64 | plain
56 | "AutoCenter" | 1014 | - | 32-42 | 66 | plain
57 | "Resample" | 1015 | - | 32-42 | 69 | plain
58 | "Halve" | 1016 | - | 32-42 | 71 | plain
59 | "Double" | 1017 | - | 32-42 | 73 | plain
60 | "Reverse" | 1011 | - | 32-42 | 76 | plain
61 | "Reverb" | 1025 | - | 32-42 | 78 | plain
62 | "Echo" | 1012 | - | 32-42 | 80 | plain
63 | "BlastEcho" | 1020 | - | 32-42 | 82 | plain
64 | "CrossFade" | 1018 | - | 32-42 | 84 | plain
65 | "Robotize" | 1009 | - | 32-42 | 86 | plain
66 | "Flanging" | 1023 | - | 32-42 | 88 | plain
67 | "Memory" | 10 | Shift+F2 (1085) | 45-50 | 44 | radio, selected
68 | "Vars" | 13 | Shift+F3 (1086) | 45-50 | 46 | radio
69 | (empty) | 14 | Shift+F4 (1087) | 45-50 | 48 | radio
70 | "Debug" | 11 | Shift+F5 (1088) | 45-50 | 50 | radio
71 | "Debug2" | 12 | Shift+F6 (1089) | 45-50 | 52 | radio
72 | "Scope" | 15 | Shift+F7 (1090) | 45-50 | 54 | radio
73 | "Spectr" | 16 | Shift+F8 (1091) | 45-50 | 56 | radio
74 | "Emphaz.curve" | 40 | - | 3-17 | 62 | toggle, on
75 | "Dig.pass.thr." | 42 | - | 3-17 | 64 | toggle, off
76 | "Scope hold" | 44 | - | 3-17 | 66 | toggle, off
77 | "Digitz.wait" | 45 | - | 3-17 | 68 | toggle, on
78 | "Save header" | 46 | - | 3-17 | 70 | toggle, off
79 | "Debugmode" | 43 | - | 3-17 | 72 | toggle, off
80 | "Save settings" | 90 | - | 3-17 | 74 | plain
81 | "Redraw all" | 3 | 'R' (82) | 55-77 | 61 | plain
82 | "DOS shell" | 8 | - | 55-77 | 63 | plain
83 | "SM: Load order string" | 61 | 't' (116) | 55-77 | 67 | plain
84 | "SM: Load order file" | 64 | 'T' (84) | 55-77 | 69 | plain
85 | "SM: Play" | 62 | 'y' (121) | 55-77 | 71 | plain
86 | "SM: Remove marked" | 63 | - | 55-77 | 73 | plain
87 | "Quit" | 1 | Esc (27) | 3-6 | 1 | plain
88 | "Help" | 2 | F1 (1059) | 73-76 | 1 | plain
89 | "To", glyph 0x18 | 213 | - | 45-47 | 77 | plain
90 | "To", glyph 0x19 | 214 | - | 49-51 | 77 | plain
91 | "ToO" | 217 | - | 53-55 | 77 | plain
92 | "SaveC" | 220 | 's' (115) | 57-61 | 77 | plain
93 | "Revert" | 221 | 'e' (101) | 63-68 | 77 | plain
94 | "NameLd" | 219 | 'l' (108) | 70-75 | 77 | plain
95 | "Add NoName" | 212 | - | 45-54 | 79 | plain
96 | "Mark" | 218 | - | 56-59 | 79 | plain
97 | glyph 0x1B, break, "L", break, "O", break, "A", break, "D", break, glyph 0x1B | 210 | - | 60 | 82-87 | plain
98 | glyph 0x1A, break, "S", break, "A", break, "V", break, "E", break, glyph 0x1A | 211 | - | 60 | 90-95 | plain
99 | "R", break, "E", break, "M", break, "O", break, "V", break, "E" | 215 | - | 77 | 82-87 | plain
100 | "R", break, "E", break, "N", break, "A", break, "M", break, "E" | 216 | - | 77 | 90-95 | plain
101 | glyph 0x18 | 201 | - | 58 | 81 | plain
102 | glyph 0x19 | 202 | - | 58 | 96 | plain
103 | glyph 0x18 | 203 | - | 75 | 81 | plain
104 | glyph 0x19 | 204 | - | 75 | 96 | plain
)";

struct Expected {
    int index;
    std::string label;
    int cmd, key, x1, x2, y1, y2, flags;
};

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// "break" is a line break, "glyph 0xNN" a font character, "..." plain text.
std::string label_of(const std::string& written) {
    if (written == "(empty)") return "";
    std::string out;
    size_t at = 0;
    while (at < written.size()) {
        if (written[at] == '"') {
            size_t end = written.find('"', at + 1);
            out += written.substr(at + 1, end - at - 1);
            at = end + 1;
        } else if (written.compare(at, 5, "break") == 0) {
            out += '\n', at += 5;
        } else if (written.compare(at, 6, "glyph ") == 0) {
            out += char(std::stoi(written.substr(at + 6, 4), nullptr, 16)), at += 10;
        } else {
            ++at;  // ", "
        }
    }
    return out;
}

void range_of(const std::string& s, int& a, int& b) {
    size_t dash = s.find('-');
    a = std::stoi(s);
    b = dash == std::string::npos ? a : std::stoi(s.substr(dash + 1));
}

std::vector<Expected> expected_table() {
    std::vector<Expected> rows;
    std::istringstream in(kTable);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::vector<std::string> f;
        size_t at = 0;
        for (size_t bar; (bar = line.find(" | ", at)) != std::string::npos; at = bar + 3)
            f.push_back(trim(line.substr(at, bar - at)));
        f.push_back(trim(line.substr(at)));
        Expected e{};
        e.index = std::stoi(f[0]);
        e.label = label_of(f[1]);
        e.cmd = std::stoi(f[2]);
        size_t paren = f[3].find('(');
        e.key = f[3] == "-" ? 0 : std::stoi(f[3].substr(paren + 1));
        range_of(f[4], e.x1, e.x2);
        range_of(f[5], e.y1, e.y2);
        const std::string& k = f[6];
        e.flags = k == "plain"             ? 0x01
                  : k == "radio"           ? 0x11
                  : k == "radio, selected" ? 0x12
                  : k == "run"             ? 0x41
                  : k == "toggle, on"      ? 0xA1
                                           : 0x21;
        rows.push_back(e);
    }
    return rows;
}

class ButtonTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The program's start values of the switches the buttons show.
        soundengine.rangemode = 3, app.SelectedPanel = 1;
        switches.loopplay = 1, switches.fromcursor = 0, switches.emphasis = 1, zstate.zpassthru = 0,
        switches.scopehold = 0, switches.digwait = 1, switches.saveheader = 1;
        switches.debugmode = 0;
        app.KeyInfo = 0;
        buttonsinit();
    }
    static int find(int cmd) { return buttoncmdseek(int16_t(cmd)); }
    static uint8_t flags(int cmd) { return buttons.ButtonTable[find(cmd)].flags; }
    // A point inside the button's first cell.
    static int16_t px(int cmd) { return int16_t(8 * buttons.ButtonTable[find(cmd)].x1 + 3); }
    static int16_t py(int cmd) { return int16_t(8 * buttons.ButtonTable[find(cmd)].y1 + 3); }
    static int16_t press(int cmd) { return buttonpress(px(cmd), py(cmd)); }
};

TEST_F(ButtonTest, TableHoldsEveryButtonInItsPlace) {
    std::vector<Expected> rows = expected_table();
    ASSERT_EQ(rows.size(), 105u);
    ASSERT_EQ(buttons.ButtonCount, 105);
    for (const Expected& e : rows) {
        SCOPED_TRACE("button " + std::to_string(e.index));
        ASSERT_EQ(e.index, &e - rows.data());
        const Button& b = buttons.ButtonTable[e.index];
        EXPECT_EQ(std::string(b.label), e.label);
        EXPECT_EQ(b.cmd, e.cmd);
        EXPECT_EQ(b.key, e.key);
        EXPECT_EQ(b.x1, e.x1);
        EXPECT_EQ(b.x2, e.x2);
        EXPECT_EQ(b.y1, e.y1);
        EXPECT_EQ(b.y2, e.y2);
        // Creation states, but for Save header, which the start value of its switch turns on.
        EXPECT_EQ(b.flags, e.index == 78 ? 0xA1 : e.flags);
    }
    EXPECT_EQ(buttons.RunButtonsFirst, 8);
    EXPECT_EQ(buttons.ScrollButtonsFirst, 13);
    EXPECT_EQ(buttons.ListArrowsFirst, 101);
    EXPECT_EQ(buttons.PressedButton, -1);
}

TEST_F(ButtonTest, NoTwoHitRectanglesOverlap) {
    for (int i = 0; i < buttons.ButtonCount; ++i)
        for (int j = i + 1; j < buttons.ButtonCount; ++j) {
            const Button &a = buttons.ButtonTable[i], &b = buttons.ButtonTable[j];
            bool apart = 8 * a.x2 + 10 < 8 * b.x1 - 2 || 8 * b.x2 + 10 < 8 * a.x1 - 2 || 8 * a.y2 + 10 < 8 * b.y1 - 2 ||
                         8 * b.y2 + 10 < 8 * a.y1 - 2;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
}

TEST_F(ButtonTest, HitRectangleEdges) {
    // CUT: cells 32..42, row 44: x 254..346, y 350..362.
    struct Case {
        int x, y, hit;
    };
    for (Case c : {Case{254, 355, 34},
                   {253, 355, -1},
                   {346, 355, 34},
                   {347, 355, -1},
                   {300, 350, 34},
                   {300, 349, -1},
                   {300, 362, 34},
                   {300, 363, -1},
                   {0, 0, -1}})
        EXPECT_EQ(buttonhit(int16_t(c.x), int16_t(c.y)), c.hit) << c.x << "," << c.y;
}

TEST_F(ButtonTest, SyncFollowsTheSwitches) {
    soundengine.rangemode = 1, app.SelectedPanel = 3;
    switches.loopplay = 0, switches.fromcursor = 1, switches.emphasis = 0, zstate.zpassthru = 1, switches.scopehold = 1,
    switches.digwait = 0, switches.saveheader = 0;
    switches.debugmode = 1;
    buttonsync();
    EXPECT_EQ(flags(302), 0x12);
    for (int cmd : {303, 304, 305}) EXPECT_EQ(flags(cmd), 0x11) << cmd;
    EXPECT_EQ(flags(12), 0x12);  // the command id is 9 + the panel number
    for (int cmd : {10, 11, 13, 14, 15, 16}) EXPECT_EQ(flags(cmd), 0x11) << cmd;
    EXPECT_EQ(flags(309), 0x21);
    EXPECT_EQ(flags(310), 0xA1);
    EXPECT_EQ(flags(40), 0x21);
    EXPECT_EQ(flags(42), 0xA1);
    EXPECT_EQ(flags(44), 0xA1);
    EXPECT_EQ(flags(45), 0x21);
    EXPECT_EQ(flags(46), 0x21);
    EXPECT_EQ(flags(43), 0xA1);  // Debugmode too, so that a settings file's on shows
    app.SelectedPanel = 5;
    buttonsync();
    EXPECT_EQ(flags(14), 0x12);
    EXPECT_EQ(flags(12), 0x11);
}

TEST_F(ButtonTest, PlainButtonRunsOnReleaseWherever) {
    EXPECT_EQ(press(kCmdCut), -1);
    EXPECT_EQ(flags(401), 0x02);
    EXPECT_EQ(buttons.PressedButton, find(401));
    EXPECT_EQ(buttonrelease(), 401);  // the pointer may be anywhere by now
    EXPECT_EQ(flags(401), 0x01);
    EXPECT_EQ(buttonrelease(), -1);
    EXPECT_EQ(buttonpress(0, 0), -1);  // no button there
    EXPECT_EQ(buttonrelease(), -1);
}

TEST_F(ButtonTest, RadioActsOnPressAndStaysSelected) {
    EXPECT_EQ(press(kCmdRangeArea), kCmdRangeArea);
    EXPECT_EQ(flags(302), 0x12);
    EXPECT_EQ(flags(304), 0x11);
    EXPECT_EQ(buttonrelease(), -1);
    EXPECT_EQ(flags(302), 0x12);
    EXPECT_EQ(press(kCmdRangeArea), kCmdRangeArea);  // the selected one again
    EXPECT_EQ(flags(302), 0x12);
    EXPECT_EQ(flags(10), 0x12);  // the other group is untouched
}

TEST_F(ButtonTest, RunButtonsStayDownUntilAnotherOrTheReset) {
    EXPECT_EQ(press(kCmdPlay), kCmdPlay);
    EXPECT_EQ(buttonrelease(), -1);
    EXPECT_EQ(flags(301), 0x42);
    EXPECT_EQ(press(kCmdRecord), kCmdRecord);
    EXPECT_EQ(flags(301), 0x41);
    EXPECT_EQ(flags(315), 0x42);
    runbuttonsreset();
    for (int cmd : {301, 315, 316}) EXPECT_EQ(flags(cmd), 0x41) << cmd;
}

TEST_F(ButtonTest, ToggleFlipsOnReleaseAndTwiceLooksAsBefore) {
    buttondraw(-1);
    Screen before = snapshot();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(press(kCmdFromCursor), -1);
        EXPECT_EQ(buttonrelease(), 310);
    }
    EXPECT_EQ(flags(310), 0x21);
    EXPECT_EQ(differences(snapshot(), before), "");
    press(kCmdFromCursor);
    buttonrelease();
    EXPECT_EQ(flags(310), 0xA1);
    EXPECT_NE(differences(snapshot(), before), "");
}

// The first button comes up, drawn as it was before its press, and never runs.
TEST_F(ButtonTest, SecondPressReplacesThePressedButton) {
    buttondraw(-1);
    Screen before = snapshot();
    press(kCmdCut);
    press(kCmdCopy);
    EXPECT_EQ(flags(401), 0x01);
    EXPECT_EQ(buttonrelease(), 402);
    EXPECT_EQ(differences(snapshot(), before), "");
}

TEST_F(ButtonTest, InvokeByKeyOrCommand) {
    // ZERO and PLAY find no sample in the window and say so; Enter answers each message.
    script("key 13\nkey 13\n");
    EXPECT_EQ(buttoninvoke(-'1'), 0);
    EXPECT_EQ(flags(302), 0x12);
    EXPECT_EQ(flags(304), 0x11);
    buttoninvoke(-int16_t(kKeyShiftF1 + 3));  // Shift+F4: the unlabelled panel button
    EXPECT_EQ(flags(14), 0x12);
    EXPECT_EQ(flags(10), 0x11);
    buttoninvoke(-'L');
    EXPECT_EQ(flags(309), 0x21);
    buttoninvoke(kCmdLoopPlay);
    EXPECT_EQ(flags(309), 0xA1);
    buttoninvoke(-'Z');
    EXPECT_EQ(flags(405), 0x01);
    EXPECT_EQ(buttons.PressedButton, -1);
    buttoninvoke(-' ');
    EXPECT_EQ(flags(301), 0x42);  // PLAY stays down while it plays
    auto all = [] {
        std::vector<uint8_t> f;
        for (int i = 0; i < buttons.ButtonCount; ++i) f.push_back(buttons.ButtonTable[i].flags);
        return f;
    };
    std::vector<uint8_t> states = all();
    Screen screen = snapshot();
    EXPECT_EQ(buttoninvoke(-'!'), 0);  // no button has it
    EXPECT_EQ(buttoninvoke(-int16_t(kScanKey + 8)), 0);
    EXPECT_EQ(all(), states);
    EXPECT_EQ(differences(snapshot(), screen), "");
}

TEST_F(ButtonTest, ShortcutLookupTellsCaseApart) {
    auto bykey = [](int key) {
        for (int i = 0; i < buttons.ButtonCount; ++i)
            if (buttons.ButtonTable[i].key == key) return int(buttons.ButtonTable[i].cmd);
        return -1;
    };
    EXPECT_EQ(bykey('Z'), 405);
    EXPECT_EQ(bykey('z'), 31);
    EXPECT_EQ(bykey('D'), 408);
    EXPECT_EQ(bykey('d'), 409);
}

TEST_F(ButtonTest, ScrollButtonsHeld) {
    EXPECT_EQ(scrollbuttonsheld(), 0);
    press(kCmdVarsDown);
    EXPECT_EQ(scrollbuttonsheld(), 1);
    buttonrelease();
    EXPECT_EQ(scrollbuttonsheld(), 0);
    press(kCmdPanelPrev);  // PREV is no scroll button
    EXPECT_EQ(scrollbuttonsheld(), 0);
    buttonrelease();
}

TEST_F(ButtonTest, Keylabels) {
    struct Case {
        int key;
        const char* label;
    };
    for (Case c : {Case{'c', "C"}, {'7', "7"},      {'Z', "sZ"},    {'A', "sA"},  {1059, "F1"},  {1067, "F9"},
                   {1084, "sF1"},  {1086, "sF3"},   {1092, "sF9"},  {0, ""},      {10, "cENT"},  {13, "ENT"},
                   {27, "ESC"},    {32, "SPC"},     {'?', "?"},     {'<', "<"},   {'!', "!"},    {1068, "F10"},
                   {1093, "SF10"}, {1104, "+XXX+"}, {'[', "+XXX+"}, {9, "+XXX+"}, {200, "+XXX+"}})
        EXPECT_STREQ(keylabel(uint16_t(c.key)), c.label) << c.key;
}

TEST_F(ButtonTest, DrawnLabelsAndLooks) {
    buttondraw(-1);
    EXPECT_EQ(screen_text(32, 44, 3), "CUT");
    EXPECT_EQ(cell_attribute(32, 44), 0x68);
    EXPECT_EQ(screen_text(12, 48, 6, 1), "Screen");  // selected: down, one pixel lower
    EXPECT_EQ(cell_attribute(12, 48, 1), 0xB8);
    EXPECT_EQ(screen_text(12, 44, 6), " Area ");
    EXPECT_EQ(screen_text(60, 82, 1), "\x1B");
    EXPECT_EQ(screen_text(60, 84, 1), "O");
    EXPECT_EQ(screen_text(3, 72, 9), "Debugmode");
    // The indicators in the toggles' last cells: Loop on, C off.
    EXPECT_EQ(pixel(8 * 7 + 3, 8 * 50 + 3), 13);
    EXPECT_EQ(pixel(8 * 10 + 3, 8 * 50 + 3), 11);
    EXPECT_EQ(pixel(8 * 10 + 1, 8 * 50), 5);
    EXPECT_EQ(pixel(8 * 10 + 7, 8 * 50 + 6), 7);
}

TEST_F(ButtonTest, ShortcutInfoShowsKeyNamesOnlyOnButtonsWithKeys) {
    buttondraw(-1);
    Screen plain = snapshot();
    app.KeyInfo = 1;
    buttondraw(-1);
    Screen info = snapshot();
    for (int i = 0; i < buttons.ButtonCount; ++i) {
        const Button& b = buttons.ButtonTable[i];
        bool changed = false;
        for (int y = 8 * b.y1 - 3; y <= 8 * b.y2 + 10; ++y)
            for (int x = 8 * b.x1 - 3; x <= 8 * b.x2 + 10; ++x)
                changed |= plain[size_t(640 * y + x)] != info[size_t(640 * y + x)];
        EXPECT_EQ(changed, b.key != 0) << "button " << i;
    }
    // CUT's C right-aligned in its last cell, colour 0 on the face: x 340..342, y 352..356.
    const int rows[5] = {3, 4, 4, 4, 3};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(pixel(340 + c, 352 + r), (rows[r] & (4 >> c)) ? 0 : 6) << r << "," << c;
    app.KeyInfo = 0;
}

TEST_F(ButtonTest, UnknownCommandIsFatal) {
    testing::internal::CaptureStdout();
    constexpr int16_t kNoSuchCommand = 1008;
    EXPECT_THROW(buttoncmdseek(kNoSuchCommand), Fatal);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FATAL! buttoncmdseeknotfounderror (1008)!");
}

TEST_F(ButtonTest, DuplicateShortcutsAreListedFromBothSidesThenFatal) {
    buttons.ButtonTable[0].key = 'c';   // as CUT
    buttons.ButtonTable[1].key = 1085;  // as Memory
    testing::internal::CaptureStdout();
    EXPECT_THROW(buttonscheck(), Fatal);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "BUTTONMANAGER: Duplicate shortcut: 99 (c)\n"
              "BUTTONMANAGER: Duplicate shortcut: 1085 (.)\n"
              "BUTTONMANAGER: Duplicate shortcut: 99 (c)\n"
              "BUTTONMANAGER: Duplicate shortcut: 1085 (.)\n");
    buttonsinit();
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(buttonscheck());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(ButtonTest, OverflowIsFatal) {
    buttons.ButtonCount = 256;
    testing::internal::CaptureStdout();
    EXPECT_THROW(buttonscheck(), Fatal);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "BUTTONMANAGER: Button-overflow!");
    buttonsinit();
}

}  // namespace
