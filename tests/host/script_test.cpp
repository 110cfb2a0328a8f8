#include "host/headless/script.h"

#include <gtest/gtest.h>

namespace {

using host::ScriptStep;

std::vector<ScriptStep> parse(const std::string& text) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(host::parse_script(text, steps, error)) << error;
    return steps;
}

TEST(ScriptParse, CommandsBecomeSteps) {
    auto s = parse(
        "# a comment\n\nkey 1068\ntype a b\nhold 0x2A\nrelease 42\nmouse 10 20\nmouse 1 2 3\n"
        "click 5 6\nclick 7 8 right\nwait 250\nshot out.png\nview my view.png\r\nquit\n");
    ASSERT_EQ(s.size(), 1u + 3 + 2 + 2 + 3 + 3 + 1 + 2 + 1);
    EXPECT_EQ(s[0].kind, ScriptStep::Key);
    EXPECT_EQ(s[0].a, 1068);
    EXPECT_EQ(s[0].line, 3);
    EXPECT_EQ(s[2].a, ' ');  // type: the rest of the line after one space
    EXPECT_EQ(s[4].kind, ScriptStep::Hold);
    EXPECT_EQ(s[4].a, 0x2A);
    EXPECT_EQ(s[5].kind, ScriptStep::Release);
    EXPECT_EQ(s[6].c, 0);
    EXPECT_EQ(s[7].c, 3);
    EXPECT_EQ(s[8].c, 0);
    EXPECT_EQ(s[9].c, 1);
    EXPECT_EQ(s[10].c, 0);
    EXPECT_EQ(s[12].c, 2);
    EXPECT_EQ(s[14].kind, ScriptStep::Wait);
    EXPECT_EQ(s[15].file, "out.png");
    EXPECT_EQ(s[16].kind, ScriptStep::View);
    EXPECT_EQ(s[16].file, "my view.png");
    EXPECT_EQ(s[17].kind, ScriptStep::Quit);
}

TEST(ScriptParse, WheelCloseAndDrop) {
    auto s = parse("wheel 3\nwheel -2\nwheel 0x10\nclose\ndrop /music/my kick.wav\n");
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].kind, ScriptStep::Wheel);
    EXPECT_EQ(s[0].a, 3);
    EXPECT_EQ(s[1].a, -2);
    EXPECT_EQ(s[2].a, 16);
    EXPECT_EQ(s[3].kind, ScriptStep::Close);
    EXPECT_EQ(s[4].kind, ScriptStep::Drop);
    EXPECT_EQ(s[4].file, "/music/my kick.wav");
}

TEST(ScriptParse, BadLinesAreNamed) {
    for (const char* bad : {"jump 3",    "key",         "key 0",      "key 256",        "key 999",     "key 1256",
                            "key x",     "hold 128",    "hold",       "release 0",      "mouse 640 0", "mouse 0 800",
                            "mouse 1",   "mouse 1 2 4", "mouse -1 2", "click 1 2 left", "click 1 2 3", "wait",
                            "wait -5",   "wait 1 2",    "shot",       "view",           "quit now",    "wheel",
                            "wheel 0",   "wheel 101",   "wheel -101", "wheel --2",      "wheel 1 2",   "wheel up",
                            "close now", "drop"}) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(host::parse_script(std::string("wait 1\n") + bad + "\n", steps, error)) << bad;
        EXPECT_EQ(error.rfind("script line 2: ", 0), 0u) << error;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

TEST(ScriptParse, KeyStrokes) {
    struct Case {
        int code;
        uint8_t make;
        uint16_t bios;
    };
    for (Case c : {Case{'a', 0x1E, 0x1E61},
                   {'A', 0x1E, 0x1E41},
                   {13, 0x1C, 0x1C0D},
                   {10, 0x1C, 0x1C0A},
                   {27, 0x01, 0x011B},
                   {1068, 0x44, 0x4400},
                   {1093, 0x44, 0x5D00},
                   {1104, 0x3B, 0x6800},
                   {1118, 0x51, 0x7600},
                   {1132, 0x49, 0x8400},
                   {' ', 0x39, 0x3920},
                   {3, 0x2E, 0x2E03},
                   {0x82, 0, 0x0082}}) {
        host::KeyStroke k = host::keystroke(c.code);
        EXPECT_EQ(k.make, c.make) << c.code;
        EXPECT_EQ(k.bios_key, c.bios) << c.code;
    }
}

}  // namespace
