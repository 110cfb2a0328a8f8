// The built program, run from the command line as a user runs it.
#include <gtest/gtest.h>

#include "support/case_name.h"
#include "support/run_program.h"
#include "support/screen_text.h"
#include "support/script_run.h"

namespace {

using testsupport::run_program;
using testsupport::TempDir;

const std::string kBanner = "\nKorvante V3.0\n         \n\n";

TEST(Startup, HelpTextForEveryWayOfAsking) {
    // The slash options print the banner and the options; -h and --help print only the help,
    // with the long options and the window's keys. Either needs no display: it comes before
    // any host is set up.
    struct Case {
        const char* arg;
        bool linux_help;
    } cases[] = {{"/H", false}, {"/h", false}, {"/Help", false}, {"/help", false},
                 {"/?", false}, {"-h", true},  {"--help", true}};
    const struct Host {
        std::vector<std::string> args;
        const char* wrapper;
    } hosts[] = {{{"--headless"}, ""}, {{}, "env -u DISPLAY -u WAYLAND_DISPLAY"}};
    for (const Host& host : hosts)
        for (const Case& c : cases) {
            TempDir dir;
            std::vector<std::string> args = host.args;
            args.push_back(c.arg);
            auto r = run_program(args, dir.path(), "", host.wrapper);
            EXPECT_EQ(r.exit_code, 0) << c.arg << " " << host.wrapper;
            std::string start = (c.linux_help ? "" : kBanner) + "syntax: KORVANTE [filename(s)...] [options...]\n";
            EXPECT_EQ(r.output.rfind(start, 0), 0u) << c.arg << ": " << r.output;
            EXPECT_NE(r.output.find("\t\t5 = Desert (VGA only)\n"), std::string::npos);
            for (const char* listed :
                 {"--headless", "--script FILE", "--card-tap FILE", "--version", "Alt+Enter", "F11"})
                EXPECT_EQ(r.output.find(listed) != std::string::npos, c.linux_help) << c.arg << ": " << listed;
            EXPECT_TRUE(dir.list().empty()) << "nothing is started for the help text";
        }
}

TEST(Startup, DebugLinesInOrderAndNoSwapFileLeft) {
    TempDir dir;
    auto r = run_program({"--headless", "/D", "/T"}, dir.path());
    EXPECT_EQ(r.exit_code, 0);
    std::string home = dir.path() + "/";
    size_t at = 0;
    for (std::string line : {"\nInfo: Homedir=<" + home + ">", std::string("\nInit: virtual memory manager"),
                             std::string("\nInit: tables & clipboard"), std::string("\nPress a key to continue..."),
                             std::string("\nReset: virtual memory manager"), std::string("Exit to DOS.\n\n")}) {
        size_t found = r.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in " << r.output;
        at = found + line.size();
    }
    EXPECT_TRUE(dir.list().empty());
}

TEST(Startup, UnknownOptionsAreNeitherOptionsNorFiles) {
    TempDir dir;
    auto r = run_program({"--headless", "/X", "/T"}, dir.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.output.find("not found"), std::string::npos) << r.output;
}

}  // namespace

namespace {

TEST(Startup, MissingFileIsReportedAndStartUpGoesOn) {
    testsupport::TempDir dir;
    dir.write("kick.smp", std::string(100, '\x80'));
    auto r = testsupport::run_script(
        dir, "shot missing.png\nkey 13\nwait 100\nshot twice.png\nkey 13\nwait 100\nshot up.png\n",
        {"/T", "nofile.smp", "kick.smp", "./kick.smp"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(testsupport::image_shows(testsupport::shot(dir, "missing.png"), "File not found: nofile.smp"));
    EXPECT_TRUE(testsupport::image_shows(testsupport::shot(dir, "twice.png"), "File ./kick.smp is already in memory."));
    EXPECT_TRUE(testsupport::image_shows(testsupport::shot(dir, "up.png"), "kick.smp (1)"));
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"kick.smp", "missing.png", "script.txt", "twice.png", "up.png"}));
}

}  // namespace

namespace {

struct CardLine {
    std::vector<std::string> args;
    int exit_code;
    std::vector<std::string> printed;  // in this order
    std::vector<std::string> not_printed;
};

class StartupCardTest : public ::testing::TestWithParam<CardLine> {};

const std::string kCheck = "Check interrupt number (/I#) and address (/A###).\n";

TEST_P(StartupCardTest, PrintsAndEndsAsTheCardAllows) {
    const CardLine& c = GetParam();
    testsupport::TempDir dir;
    std::vector<std::string> args{"--headless", "/D"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = testsupport::run_program(args, dir.path());
    EXPECT_EQ(r.exit_code, c.exit_code) << r.output;
    size_t at = 0;
    for (const auto& text : c.printed) {
        size_t found = r.output.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << "\nin:\n" << r.output;
        at = found + text.size();
    }
    for (const auto& text : c.not_printed) EXPECT_EQ(r.output.find(text), std::string::npos) << text;
    EXPECT_TRUE(dir.list().empty()) << "no swap file may stay behind";
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartupCardTest,
    ::testing::Values(
        CardLine{{},
                 0,
                 {"\nInit: playing/DMA buffer\nInit: sound(board)\nInit: SoundBlaster selected.\nInit: mode:3 port:220 "
                  "irq:7\nTesting zsoundon/off: 1234 Ok.\nInit: keymanager\nInit: virtual memory manager",
                  "\nInit: video", "\nInit: mouse\nInfo: mouse value 1 (0=no mouse/keyboard mouse).",
                  "\nReset: video\nReset: sound(board)\nReset: key-manager\nReset: virtual memory manager"
                  "\nInfo: Playing DMA buffer address ",
                  "Exit to DOS.\n\n"},
                 {}},
        CardLine{
            {"/c", "/a2C0", "/i3"},
            0,
            {"\nInit: Covox SoundMaster II selected.\nInit: mode:4 port:2C0 irq:3\nTesting zsoundon/off: 1234 Ok."},
            {}},
        CardLine{{"/T", "/K"},
                 0,
                 {"\nInit: sound(board)\nInit: keymanager", "\nInfo: mouse value 0 (0=no mouse/keyboard mouse).",
                  "\nReset: video\nReset: sound(board)\nReset: key-manager\nReset: virtual memory manager"},
                 {"selected.", "mode:", "Testing zsoundon"}},
        CardLine{{"/A240"},
                 3,
                 {"\nInit: mode:3 port:240 irq:7FATAL: Sound output initialization failed (address).\n" + kCheck,
                  "\nReset: sound(board)"},
                 {"Init: keymanager", "Reset: virtual memory manager"}},
        CardLine{
            {"/I5"}, 3, {"FATAL: Sound output initialization failed (interrupt).\n" + kCheck}, {"Init: keymanager"}},
        CardLine{{"/I10"},
                 3,
                 {"FATAL: illegal interrupt number for SoundBlaster.\n(2,3,5 and 7 allowed)\n"},
                 {"mode:", "Reset: sound(board)"}},
        CardLine{{"/C", "/a2c0"},
                 3,
                 {"FATAL: illegal address for Covox Sound Master II.\n(220,240,280 and 2C0 allowed)\n"},
                 {"mode:"}}),
    [](const auto& i) { return testsupport::case_name(i.param.args); });

}  // namespace

namespace {

// The interactive host without anywhere to show the screen says so in one line, before any
// device or file is opened.
TEST(Startup, NoDisplayIsOneLineBeforeAnythingIsOpened) {
    testsupport::TempDir dir;
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto r = testsupport::run_program({"/T"}, dir.path());
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(r.exit_code, 3) << r.output;
    EXPECT_EQ(r.output, "korvante: no display to open the window on (set DISPLAY, or use --headless)\n");
    EXPECT_TRUE(dir.list().empty()) << "no swap file stays behind";
}

}  // namespace
