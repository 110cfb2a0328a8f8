#include "host/headless/script_runner.h"

#include <gtest/gtest.h>

#include "gfx/draw.h"
#include "gfx/keyboard.h"
#include "gfx/mouse.h"
#include "gfx/state.h"
#include "gfx/video.h"
#include "host/headless/headless_host.h"
#include "pc/clock.h"
#include "pc/display.h"
#include "pc/interrupts.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/ports.h"
#include "support/png_read.h"
#include "support/run_program.h"
#include "support/vga_screen.h"

namespace {

using testsupport::Image;

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::boot_vga(host);
        for (auto& k : gfx.keyboard.KeyDown) k = 0;
        keystart();
    }
    void TearDown() override {
        keystop();
        pc::set_host(nullptr);
    }
    void script(const std::string& text) {
        std::vector<host::ScriptStep> steps;
        std::string error;
        ASSERT_TRUE(host::parse_script(text, steps, error)) << error;
        host.set_script(std::move(steps));
    }
    // A program that reads keys until the host closes it; returns the codes it read.
    std::vector<int> read_keys() {
        std::vector<int> codes;
        try {
            for (;;) {
                if (pc::bios_keyready())
                    codes.push_back(getkey());
                else
                    pc::wait_step(), pc::poll();
            }
        } catch (pc::Closed&) {
        }
        return codes;
    }
    // A program that idles until closed, with the keyboard mouse in its pump.
    void idle_until_closed(bool keyboard_mouse) {
        try {
            long tick = pc::clock();
            for (;;) {
                pc::wait_step();
                pc::poll();
                if (keyboard_mouse && pc::clock() != tick) tick = pc::clock(), kbdmouse();
            }
        } catch (pc::Closed&) {
        }
    }
    host::HeadlessHost host;
    testsupport::TempDir dir;
};

TEST_F(ScriptRunnerTest, KeysAndTextReachTheProgramInOrder) {
    script("key 1068\ntype Hi!\nkey 10\n");
    EXPECT_EQ(read_keys(), (std::vector<int>{1068, 'H', 'i', '!', 10}));
    EXPECT_EQ(host.exit_code(), 0);
}

TEST_F(ScriptRunnerTest, KeyPressesAndReleasesItsScanCode) {
    static std::vector<int> bytes;
    static pc::Isr chained;
    bytes.clear();
    chained = pc::getvect(9);
    pc::setvect(9, [] {
        bytes.push_back(pc::inp(0x60));
        chained();
    });
    script("key 97\n");
    EXPECT_EQ(read_keys(), (std::vector<int>{97}));
    EXPECT_EQ(bytes, (std::vector<int>{0x1E, 0x9E}));
}

TEST_F(ScriptRunnerTest, HoldDrivesTheKeyboardMouse) {
    gfx.video.pointerx = 100, gfx.video.pointery = 100;
    script("wait 60\nhold 0x2A\nhold 0x4D\nwait 1000\nrelease 0x4D\nrelease 0x2A\nwait 200\n");
    idle_until_closed(true);
    // Shift and the right arrow: 16 pixels a tick for about a second.
    EXPECT_GE(gfx.video.pointerx, 100 + 16 * 17);
    EXPECT_LE(gfx.video.pointerx, 100 + 16 * 20);
    EXPECT_EQ(gfx.keyboard.KeyDown[0x4D], 0);
}

TEST_F(ScriptRunnerTest, KeyTakenByTheKeyboardMouseCounts) {
    script("hold 0x52\nwait 100\nkey 97\nrelease 0x52\nwait 100\n");
    idle_until_closed(true);  // the keyboard mouse drains the key: it counts as taken
    EXPECT_EQ(host.exit_code(), 0);
    EXPECT_FALSE(pc::bios_keyready());
}

TEST_F(ScriptRunnerTest, MouseAndClickAreSeenByTheHandler) {
    mouseinit();
    script("mouse 300 700\nwait 10\nshot " + dir.file("a.png") + "\nclick 20 30 right\n");
    static std::vector<int> buttons;
    buttons.clear();
    try {
        uint16_t last = 0;
        for (;;) {
            pc::wait_step();
            pc::poll();
            if (gfx.video.buttons != last) buttons.push_back(last = gfx.video.buttons);
        }
    } catch (pc::Closed&) {
    }
    EXPECT_EQ(buttons, (std::vector<int>{2, 0}));
    EXPECT_EQ(gfx.video.pointerx, 20);
    EXPECT_EQ(gfx.video.pointery, 30);
    Image shot;
    ASSERT_TRUE(testsupport::read_png(dir.file("a.png"), shot));
    EXPECT_EQ(shot.at(300, 700), 0x000000u);  // the pointer's tip
    EXPECT_EQ(shot.at(301, 701), 0xBEBEBEu);  // its grey 3 (47,47,47)
}

TEST_F(ScriptRunnerTest, UntakenInputStopsTheRunNamingTheLine) {
    script("wait 5\nmouse 1 1\n");  // no event routine: the program never sees it
    testing::internal::CaptureStderr();
    uint64_t start = host.now_us();
    idle_until_closed(false);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(host.exit_code(), 4);
    EXPECT_NE(err.find("script line 2"), std::string::npos) << err;
    EXPECT_GE(host.now_us() - start, 10'000'000u);
    EXPECT_LE(host.now_us() - start, 10'100'000u);
}

TEST_F(ScriptRunnerTest, UnreadKeyTimesOut) {
    script("key 65\n");
    testing::internal::CaptureStderr();
    idle_until_closed(false);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("script line 1"), std::string::npos);
    EXPECT_EQ(host.exit_code(), 4);
}

TEST_F(ScriptRunnerTest, WaitRunsVirtualTimeAndQuitEndsEarly) {
    script("wait 1500\nquit\nwait 100000\n");
    idle_until_closed(false);
    EXPECT_EQ(host.now_us(), 1'501'000u);  // the script starts at the first idle step
    EXPECT_EQ(host.exit_code(), 0);
}

TEST_F(ScriptRunnerTest, ShotAndViewArePalettePixels) {
    fillbox(0, 0, 639, 799, 5);
    fillbox(0, 400, 639, 400, 13);
    scrollview(300);  // view top 300
    script("shot " + dir.file("s.png") + "\nview " + dir.file("v.png") + "\nshot " + dir.file("t.png") + "\n");
    idle_until_closed(false);
    Image s, v;
    ASSERT_TRUE(testsupport::read_png(dir.file("s.png"), s));
    ASSERT_TRUE(testsupport::read_png(dir.file("v.png"), v));
    EXPECT_EQ(s.width, 640);
    EXPECT_EQ(s.height, 800);
    EXPECT_EQ(v.height, 480);
    EXPECT_EQ(s.at(0, 0), 0x7D5900u);  // colour 5 of Gold-Velvet: 31,22,0
    EXPECT_EQ(s.at(639, 400), 0xFF0000u);
    EXPECT_EQ(v.at(10, 100), 0xFF0000u);  // line 400 of the virtual screen
    // The same screen gives the same bytes.
    std::string a, b;
    for (auto [name, out] : {std::pair{"s.png", &a}, {"t.png", &b}}) {
        FILE* f = std::fopen(dir.file(name).c_str(), "rb");
        ASSERT_TRUE(f);
        for (int c; (c = std::fgetc(f)) != EOF;) out->push_back(char(c));
        std::fclose(f);
    }
    EXPECT_EQ(a, b);
}

TEST_F(ScriptRunnerTest, UnwritableShotStopsTheRun) {
    script("shot " + dir.file("no/such/dir.png") + "\nwait 100\n");
    testing::internal::CaptureStderr();
    idle_until_closed(false);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("script line 1"), std::string::npos);
    EXPECT_EQ(host.exit_code(), 4);
    EXPECT_LT(host.now_us(), 100'000u);
}

TEST(HeadlessProgram, BadScriptLineStopsBeforeTheProgramRuns) {
    testsupport::TempDir dir;
    dir.write("s.txt", "wait 10\nclick 1\n");
    auto r = testsupport::run_program({"--headless", "--script", dir.file("s.txt")}, dir.path());
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.output.find("script line 2"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Korvante V3.0"), std::string::npos) << r.output;
}

TEST(HeadlessProgram, MissingScriptIsReported) {
    testsupport::TempDir dir;
    auto r = testsupport::run_program({"--headless", "--script", dir.file("none.txt")}, dir.path());
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.output.find("none.txt"), std::string::npos) << r.output;
}

}  // namespace
