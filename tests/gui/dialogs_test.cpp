#include "model/dialogs.h"

#include <algorithm>
#include <string>

#include "gfx/keyboard.h"
#include "gfx/state.h"
#include "gui_fixture.h"
#include "model/app.h"
#include "model/config.h"
#include "pc/keyboard.h"
#include "pc/memory.h"

namespace {

using testsupport::cell_attribute;
using testsupport::pixel;
using testsupport::screen_text;

using DialogTest = GuiTest;

// A click of the left button as a user makes it: held for a moment.
std::string click(int x, int y) {
    std::string at = std::to_string(x) + " " + std::to_string(y);
    return "mouse " + at + " 1\nwait 50\nmouse " + at + " 0";
}

TEST_F(DialogTest, BoxesAreSizedToTheirTextAndKeptOnTheScreen) {
    struct Case {
        const char* name;
        int px, py;
        const char* text;
        int col, row;  // where the text's first line is drawn
    };
    const Case cases[] = {
        {"msgbox", 320, 400, "Hello", 38, 48},
        {"msgbox", 639, 400, "A line of exactly forty characters here.", 38, 48},  // right column 77
        {"msgbox", 0, 0, "Hi", 4, 2},                                              // the OK button stays on the screen
        {"msgbox", 639, 799, "Hello", 73, 95},
        {"msgbox", 320, 400, "ab\ncdef", 39, 47},
        {"askyesno", 320, 400, "Quit?", 38, 48},
        {"askyesno", 639, 799, "Quit?", 71, 95},  // and NO
        {"askstring", 320, 400, "Name of the sample:", 31, 45},
        {"askstring", 0, 799, "Name of the sample:", 2, 93},
        {"asknumber", 320, 400, "Value", 38, 42},
        {"showprogress", 320, 400, "Loading\n50% done", 37, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.text);
        frames.clear();
        pointer(c.px, c.py);
        Screen before = snapshot();
        std::string first = c.text, last = c.text;
        if (size_t nl = first.find('\n'); nl != std::string::npos) first.resize(nl), last = last.substr(nl + 1);
        int lines = first == last ? 0 : 1;
        std::string name = c.name;
        if (name == "showprogress") {
            showprogress("%s", c.text);
            EXPECT_EQ(screen_text(c.col, c.row, int(first.size())), first);
            EXPECT_EQ(cell_attribute(c.col, c.row), 0x20);
            EXPECT_EQ(screen_text(c.col, c.row + lines, int(last.size())), last);
            closeprogress();
        } else {
            record();
            script("key 27");
            if (name == "msgbox") msgbox("%s", c.text);
            if (name == "askyesno") askyesno("%s", c.text);
            if (name == "askstring") askstring("%s", c.text);
            if (name == "asknumber") asknumber(c.text, 0, 10);
            ASSERT_FALSE(frames.empty());
            EXPECT_EQ(text_on(frames[0], c.col, c.row, int(first.size())), first);
            EXPECT_EQ(text_on(frames[0], c.col, c.row + lines, int(last.size())), last);
        }
        EXPECT_EQ(differences(snapshot(), before), "");
    }
}

TEST_F(DialogTest, MessageBoxEndsOnSpaceEnterOrEscAndIgnoresOtherKeys) {
    for (int key : {32, 13, 27}) {
        pointer(320, 400);
        Screen before = snapshot();
        script("key 97\nkey 1059\nkey 9\nwait 200\nkey " + std::to_string(key));
        double start = seconds();
        msgbox("Something happened.");
        EXPECT_GE(seconds() - start, 0.2) << key;  // still open after the other keys
        EXPECT_FALSE(pc::bios_keyready());
        EXPECT_EQ(differences(snapshot(), before), "");
        EXPECT_EQ(app.DialogOpen, 0);
    }
}

TEST_F(DialogTest, MessageBoxOkZone) {
    // "Hello" at the pointer (320, 400): c = 40, the OK row 50: x 302..354, y 399..417.
    struct Case {
        int x, y;
        bool ends;
    };
    for (Case c : {Case{302, 399, true},
                   {354, 417, true},
                   {320, 408, true},
                   {301, 408, false},
                   {355, 408, false},
                   {320, 398, false},
                   {320, 418, false}}) {
        pointer(320, 400);
        Screen before = snapshot();
        frames.clear();
        record();
        script(click(c.x, c.y) + "\nwait 300\nkey 13");
        double start = seconds();
        msgbox("Hello");
        EXPECT_EQ(seconds() - start < 0.3, c.ends) << c.x << "," << c.y;
        EXPECT_EQ(differences(snapshot(), before), "");
        EXPECT_EQ(gfx.video.buttons, 0);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(text_on(frames.front(), 40, 50, 2, 4), "OK");
        if (c.ends) {
            EXPECT_EQ(text_on(frames.back(), 40, 50, 2, 5), "OK");  // down while the button is held
        }
    }
}

TEST_F(DialogTest, MessageBoxOpenedByAClickIsNotClosedByItsRelease) {
    pointer(320, 400, 1);  // the press that opened it, over the OK button
    Screen before = snapshot();
    script("mouse 320 400 0\nwait 300\nkey 13");
    double start = seconds();
    msgbox("Hello");
    EXPECT_GE(seconds() - start, 0.3);
    EXPECT_EQ(differences(snapshot(), before), "");
}

TEST_F(DialogTest, ClosingWaitsForTheMouseButtonsToBeReleased) {
    pointer(320, 400);
    script("mouse 320 405 1\nwait 500\nmouse 320 405 0");
    double start = seconds();
    msgbox("Hello");
    EXPECT_GE(seconds() - start, 0.5);
    EXPECT_EQ(gfx.video.buttons, 0);
}

TEST_F(DialogTest, AskyesnoAnswers) {
    // "Quit?" at the pointer (320, 400): c = 40, the buttons on row 50, y 399..409; YES at x
    // 278..314, NO at x 334..370.
    struct Case {
        std::string input;
        int answer;
    };
    const Case cases[] = {
        {"key 121", 1},
        {"key 89", 1},
        {"key 110", 0},
        {"key 78", 0},
        {"key 32", 0},
        {"key 13", 0},
        {"key 27", 0},
        {"key 120\nkey 1059\nkey 89", 1},  // keys without meaning are ignored
        {click(278, 399), 1},
        {click(314, 409), 1},
        {click(334, 399), 0},
        {click(370, 409), 0},
        {click(277, 404) + "\nkey 89", 1},  // just outside YES
        {click(320, 404) + "\nkey 89", 1},  // between the buttons
        {click(300, 410) + "\nkey 89", 1},  // below YES
        {click(371, 404) + "\nkey 89", 1},  // right of NO
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        pointer(320, 400);
        Screen before = snapshot();
        frames.clear();
        record();
        script(c.input);
        EXPECT_EQ(askyesno("Quit?"), c.answer);
        EXPECT_EQ(differences(snapshot(), before), "");
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(text_on(frames.front(), 35, 50, 4), " YES");
        EXPECT_EQ(text_on(frames.front(), 42, 50, 4), "NO! ");
        // A click shows the answer's button down until the mouse button is let go.
        if (c.input.find("key") == std::string::npos) {
            EXPECT_EQ(text_on(frames.back(), c.answer ? 35 : 42, 50, 4, 1), c.answer ? " YES" : "NO! ");
        }
    }
}

TEST_F(DialogTest, AskstringTypingBackspaceEscAndOk) {
    // "Name of the sample:" at (320, 400): col 31, row 45, W 18, H 4; the field on row 47 from
    // column 32, OK at column 40 on row 49 (x 310..338, y 391..401).
    struct Case {
        std::string input;
        std::string result;
    };
    const Case cases[] = {
        {"type hello\nkey 13", "hello"},
        {"type abc\nkey 8\nkey 8\ntype d\nkey 13", "ad"},
        {"key 8\ntype x\nkey 13", "x"},
        {"type hello\nkey 27", ""},
        {"type a b\nkey 1059\nkey 1072\nkey 9\nkey 13", "a b"},         // keys without a character; Tab
        {"type 12345678901234567890\nkey 13", "12345678901234567890"},  // more than the field's 16
        {"type ok\nmouse 310 391 1\nwait 50\nmouse 310 391 0", "ok"},
        {"type ok\nmouse 338 401 1\nwait 50\nmouse 338 401 0", "ok"},
        {"type ok\nmouse 309 395 1\nwait 50\nmouse 309 395 0\nkey 13", "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        pointer(320, 400);
        Screen before = snapshot();
        frames.clear();
        record();
        script(c.input);
        EXPECT_EQ(std::string(askstring("Name of the %s:", "sample")), c.result);
        EXPECT_EQ(differences(snapshot(), before), "");
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(text_on(frames.front(), 32, 47, 17), "_" + std::string(16, ' '));
        EXPECT_EQ(text_on(frames.front(), 40, 49, 2), "OK");
    }
}

TEST_F(DialogTest, AskstringFieldShowsTheTextAndTheCursor) {
    pointer(320, 400);
    frames.clear();
    record();
    script("type abc\nkey 8\nwait 10\nkey 13");
    askstring("Name of the sample:");
    std::vector<std::string> shown;
    for (const Screen& s : frames) shown.push_back(text_on(s, 32, 47, 5));
    EXPECT_NE(std::find(shown.begin(), shown.end(), "abc_ "), shown.end());
    EXPECT_EQ(text_on(frames.back(), 32, 47, 5), "ab_  ");
    EXPECT_EQ(cell_attribute(32, 47), -1);  // restored: no longer the field
}

// A text longer than its field is kept whole: the field scrolls, its end in sight before the
// cursor and "«" in the first cell, and Backspace brings the beginning back.
TEST_F(DialogTest, AskstringScrollsALongTextWithinItsField) {
    const std::string path = "~/samples/drums/a_sample_name_of_forty_characters_x.smp";
    const std::string name(255, 'n');
    struct Case {
        std::string typed, keys, field, result;
    } cases[] = {
        {"abcdefghijklmnop", "", "abcdefghijklmnop_", "abcdefghijklmnop"},
        {"abcdefghijklmnopq", "",
         "\xAE"
         "cdefghijklmnopq_",
         "abcdefghijklmnopq"},
        {"abcdefghijklmnopq", "key 8\n", "abcdefghijklmnop_", "abcdefghijklmnop"},
        {path, "", "\xAE" + path.substr(path.size() - 15) + "_", path},
        {name, "", "\xAE" + name.substr(0, 15) + "_", name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        pointer(320, 400);
        frames.clear();
        record();
        script("type " + c.typed + "\n" + c.keys + "wait 10\nkey 13");
        EXPECT_EQ(std::string(askstring("Name of the sample:")), c.result);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(text_on(frames.back(), 32, 47, 17), c.field);
    }
}

// "Enter a value up to 250:" at (320, 400): W 23, H 6, col 29, row 42; the slider bar on row
// 44, the field on row 46 from column 30, OK at column 40 on row 48.
constexpr const char* kPrompt = "Enter a value up to 250:";
constexpr uint64_t kProgressGapUs = 1000000 / 30;
constexpr int kFieldCol = 30, kFieldRow = 46, kBarRow = 44, kCol = 29, kW = 23;

TEST_F(DialogTest, AsknumberResults) {
    struct Case {
        std::string input;
        int32_t minimum, maximum;
        int32_t result;
    };
    const Case cases[] = {
        {"type 42\nkey 13", 0, 250, 42},
        {"type -7\nkey 13", -10, 10, -7},
        {"type 300\nkey 13\nwait 100\nkey 13", 0, 250, 250},
        {"type 5\nkey 13\nwait 100\nkey 13", 10, 250, 10},
        {"type 42\nkey 27", 0, 250, kNumberCancel},
        {"key 27", 0, 250, kNumberCancel},
        {"type 42\nmouse 320 383 1\nwait 50\nmouse 320 383 0", 0, 250, 42},    // OK
        {"type 900\nmouse 320 383 1\nwait 50\nmouse 320 383 0", 0, 250, 250},  // OK takes the clamped value
        {"mouse 320 383 1\nwait 50\nmouse 320 383 0", 0, 250, kNumberCancel},  // an empty field
        {"type 12x\nkey 13", 0, 250, 12},
        {"type 1234567890123\nkey 13", 0, 2000000000, 123456789},  // 9 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        pointer(320, 400);
        Screen before = snapshot();
        script(c.input);
        EXPECT_EQ(asknumber(kPrompt, c.minimum, c.maximum), c.result);
        EXPECT_EQ(differences(snapshot(), before), "");
    }
}

TEST_F(DialogTest, AsknumberOutOfRangeShowsTheClampedValueAndStaysOpen) {
    pointer(320, 400);
    frames.clear();
    record();
    script("type 300\nkey 13\nwait 300\nkey 13");
    double start = seconds();
    EXPECT_EQ(asknumber(kPrompt, 0, 250), 250);
    EXPECT_GE(seconds() - start, 0.3);
    bool shown = false;
    for (const Screen& s : frames) shown |= text_on(s, kFieldCol, kFieldRow, 5) == "250_ ";
    EXPECT_TRUE(shown);
}

TEST_F(DialogTest, AsknumberdefShowsTheDefaultOnceWithItsMarker) {
    pointer(320, 400);
    frames.clear();
    record();
    script("wait 10\nkey 13");
    EXPECT_EQ(asknumberdef(100, kPrompt, 0, 250), 100);
    ASSERT_FALSE(frames.empty());
    const Screen& s = frames.back();
    EXPECT_EQ(text_on(s, kFieldCol, kFieldRow, 5), "100_ ");
    // scale = 250 x 100 / (8 x 23 - 11) + 1 = 145; x = 8 x 29 + 9 + 100 x 100 / 145 = 309.
    int y0 = 8 * kBarRow;
    for (int y = y0; y < y0 + 8; ++y) {
        EXPECT_EQ(s[size_t(640 * y + 308)], 1);
        EXPECT_EQ(s[size_t(640 * y + 309)], 0);
        EXPECT_EQ(s[size_t(640 * y + 310)], 1);
        EXPECT_EQ(s[size_t(640 * y + 307)], 2);
        EXPECT_EQ(s[size_t(640 * y + 311)], 2);
    }
    frames.clear();
    script("wait 10\nkey 27");
    EXPECT_EQ(asknumber(kPrompt, 0, 250), kNumberCancel);
    EXPECT_EQ(text_on(frames.back(), kFieldCol, kFieldRow, 5), "_    ");
}

TEST_F(DialogTest, AsknumberFieldEmptiedByBackspaceAndOkCancels) {
    pointer(320, 400);
    script("key 8\nkey 8\nkey 8\nkey 8\nmouse 320 383 1\nwait 50\nmouse 320 383 0");
    EXPECT_EQ(asknumberdef(100, kPrompt, 0, 250), kNumberCancel);
}

TEST_F(DialogTest, DraggingTheSliderToItsEnds) {
    // The slider zone: x 8 col + 6 .. 8 col + 8 W + 4 = 238..420, y 8 (row + H) - 33 ..
    // - 23 = 351..361.
    const int left = 8 * kCol + 6, right = 8 * kCol + 8 * kW + 4;
    pointer(320, 400);
    frames.clear();
    record();
    script("mouse 300 355 1\nmouse " + std::to_string(left) + " 355 1\nwait 20\nmouse " + std::to_string(left) +
           " 355 0\nwait 20\nmouse 300 355 1\nmouse " + std::to_string(right) + " 361 1\nwait 20\nmouse " +
           std::to_string(right) + " 361 0\nwait 20\nkey 13");
    EXPECT_EQ(asknumber(kPrompt, 10, 250), 250);
    std::vector<std::string> shown;
    for (const Screen& s : frames) {
        std::string t = text_on(s, kFieldCol, kFieldRow, 4);
        if (shown.empty() || shown.back() != t) shown.push_back(t);
    }
    EXPECT_NE(std::find(shown.begin(), shown.end(), "10_ "), shown.end());
    EXPECT_EQ(shown.back(), "250_");
    // The marker at the right end: scale = 240 x 100 / 173 + 1 = 139, x = 241 + 24000 / 139.
    int y0 = 8 * kBarRow;
    EXPECT_EQ(frames.back()[size_t(640 * y0 + 413)], 0);
    EXPECT_EQ(frames.back()[size_t(640 * y0 + 412)], 1);
}

TEST_F(DialogTest, SliderOutsideItsZoneDoesNothing) {
    pointer(320, 400);
    script("mouse 300 350 1\nwait 20\nmouse 300 350 0\nmouse 300 362 1\nwait 20\nmouse 300 362 0\ntype 7\nkey 13");
    EXPECT_EQ(asknumber(kPrompt, 0, 250), 7);
}

TEST_F(DialogTest, StatusBoxUpdatedInPlaceKeepsTheScreenUnderIt) {
    pointer(320, 400);
    Screen before = snapshot();
    for (int p : {0, 50, 100}) {
        showprogress("Processing...\n%i%% done", p);
        EXPECT_EQ(screen_text(34, 50, 13), "Processing...");
        host.inner.advance(kProgressGapUs);  // new figures are drawn once the gap has passed
    }
    EXPECT_EQ(screen_text(34, 51, 9), "100% done");
    EXPECT_EQ(app.DialogOpen, 0);
    closeprogress();
    EXPECT_EQ(differences(snapshot(), before), "");
    closeprogress();  // nothing left to remove
    EXPECT_EQ(differences(snapshot(), before), "");
}

TEST_F(DialogTest, StatusBoxFiguresAtMostThirtyTimesASecond) {
    pointer(320, 400);
    showprogress("Processing...\n%i%% done", 0);
    showprogress("Processing...\n%i%% done", 50);
    host.inner.advance(kProgressGapUs - 1);
    showprogress("Processing...\n%i%% done", 60);
    EXPECT_EQ(screen_text(34, 51, 7), "0% done");
    host.inner.advance(1);
    showprogress("Processing...\n%i%% done", 70);
    EXPECT_EQ(screen_text(34, 51, 8), "70% done");
    // Another text is drawn at once.
    showprogress("Processing...\n%i%% left", 30);
    EXPECT_EQ(screen_text(34, 51, 8), "30% left");
    closeprogress();
}

TEST_F(DialogTest, StatusBoxFollowsThePointer) {
    pointer(320, 400);
    Screen before = snapshot();
    showprogress("Loading: %s\n%i%% done", "a.smp", 10);
    pointer(100, 200);
    showprogress("Loading: %s\n%i%% done", "a.smp", 20);
    EXPECT_EQ(screen_text(6, 25, 14), "Loading: a.smp");
    closeprogress();
    EXPECT_EQ(differences(snapshot(), before), "");
}

TEST_F(DialogTest, ModalDialogRemovesTheStatusBoxFirst) {
    pointer(320, 400);
    Screen before = snapshot();
    showprogress("Processing...\n%i%% done", 50);
    pointer(100, 100);  // the message box opens elsewhere
    frames.clear();
    record();
    script("key 13");
    msgbox("Out of memory!");
    ASSERT_FALSE(frames.empty());
    EXPECT_NE(text_on(frames.front(), 34, 50, 13), "Processing...");
    EXPECT_EQ(differences(snapshot(), before), "");
    closeprogress();
    EXPECT_EQ(differences(snapshot(), before), "");
}

TEST_F(DialogTest, WithoutMemoryForTheSavedAreaTheDialogStillWorks) {
    uint16_t segment;
    while (pc::dos_allocmem(16, &segment) == 0) {
    }
    pointer(320, 400);
    script("key 121");
    EXPECT_EQ(askyesno("Quit?"), 1);
    EXPECT_EQ(screen_text(38, 48, 5), "Quit?");  // its image stays until the next redraw
    showprogress("Processing...");
    EXPECT_EQ(screen_text(34, 51, 13), "Processing...");
    closeprogress();
}

// A text wider or taller than a box can be on the screen is cut to fit, so that the box
// never wraps round the screen's edge or outgrows its saved area, and closing it always puts
// back what was under it. (Such boxes used to run to column 79 and past it, or stay drawn.)
TEST_F(DialogTest, OverlongTextIsCutToTheScreenAndTheBoxRestoresWhatWasUnder) {
    std::string tall;
    for (int i = 0; i < 40; ++i) tall += "line\n";
    const std::string missing = "File not found: " + std::string(70, 'x');
    struct Case {
        std::string name, text;
        int col, row;       // where the text's first line is drawn
        std::string first;  // the first line as the box shows it
        int lines;          // the lines shown
        std::string last;   // the start of the last
    } cases[] = {
        {"msgbox", std::string(200, 'x'), 2, 48, std::string(76, 'x'), 1, "xxxx"},
        {"msgbox", missing, 2, 48, missing.substr(0, 76), 1, "File"},
        {"askyesno", missing, 2, 48, missing.substr(0, 76), 1, "File"},
        {"showprogress", missing + "\n50% done", 2, 50, missing.substr(0, 76), 2, "50% "},
        {"msgbox", tall, 39, 23, "line", 26, "line"},  // with the frame and OK: 31 saved rows
        {"showprogress", tall, 39, 9, "line", 29, "line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + c.text.substr(0, 20));
        pointer(320, 400);
        frames.clear();
        Screen before = snapshot();
        Screen shown;
        if (c.name == "showprogress") {
            showprogress("%s", c.text.c_str());
            shown = snapshot();
            closeprogress();
        } else {
            record();
            script("key 13");
            if (c.name == "msgbox") msgbox("%s", c.text.c_str());
            if (c.name == "askyesno") askyesno("%s", c.text.c_str());
            ASSERT_FALSE(frames.empty());
            shown = frames.front();
        }
        EXPECT_EQ(text_on(shown, c.col, c.row, int(c.first.size())), c.first);
        EXPECT_NE(text_on(shown, c.col + int(c.first.size()), c.row, 1), "x") << "cut at column 77";
        EXPECT_EQ(text_on(shown, c.col, c.row + c.lines - 1, 4), c.last);
        EXPECT_NE(text_on(shown, c.col, c.row + c.lines, 4), c.last) << "no line past the last that fits";
        EXPECT_EQ(differences(snapshot(), before), "");
    }
}

TEST_F(DialogTest, WithoutTheGraphicsScreenTheTextGoesToTheConsole) {
    pc::bios_setmode(3);
    testing::internal::CaptureStdout();
    msgbox("File not found: %s", "x");
    EXPECT_EQ(askyesno("Overwrite existing file?"), 0);
    EXPECT_EQ(std::string(askstring("Name:")), "");
    EXPECT_EQ(asknumberdef(5, "Value 100%%:", 0, 9), kNumberCancel);
    showprogress("Loading...");
    closeprogress();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "File not found: x\nOverwrite existing file?\nName:\nValue 100%:\n");
}

TEST_F(DialogTest, KeyboardMouseClicksTheOkButton) {
    config.MouseValue = 0;
    keystart();
    gfx.video.pointerx = 320, gfx.video.pointery = 400;
    Screen before = snapshot();
    script("wait 100\nhold 82\nwait 200\nrelease 82");  // Insert: the left button
    double start = seconds();
    msgbox("Hello");
    EXPECT_GE(seconds() - start, 0.3);  // closed once Insert was let go
    EXPECT_EQ(gfx.video.buttons, 0);
    EXPECT_EQ(differences(snapshot(), before), "");
    keystop();
}

}  // namespace
