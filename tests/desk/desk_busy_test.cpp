// The real window while a long effect runs: its progress box is presented, and Esc stops the
// effect there and then.
#include <gtest/gtest.h>
#include <signal.h>

#include <cctype>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/flow.h"
#include "support/desk.h"
#include "support/png_read.h"
#include "support/screen_text.h"

namespace {

// At 11025 Hz to 99999 Hz the sample grows ninefold, to most of 2 GiB: at the walk's vector
// speed the faulting-in of its new memory is most of the effect's time, and a shot under load
// can take as long as a smaller sample's whole effect.
constexpr size_t kBytes = size_t(200) << 20;
// Only a failure detector: a window that never shows what is awaited.
constexpr int kPolls = 500;

// The window as the test last saw it.
struct Window {
    testsupport::Desk& desk;
    testsupport::Image seen;
    bool look() {
        const std::string file = desk.dir().file("shot.png");
        seen = {};
        return desk.shot(file) && testsupport::read_png(file, seen);
    }
    // Looks until the window shows the text; false if it never does.
    bool await(const std::string& text) {
        for (int i = 0; i < kPolls; ++i) {
            if (look() && testsupport::image_shows(seen, text)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The status box's "NN% done", wherever the box stands; -1 without one.
    int percent() const {
        for (int row = 0; row < 100; ++row) {
            std::string line = testsupport::image_text(seen, 0, row, 80);
            size_t at = line.find("% done");
            if (at == std::string::npos) continue;
            size_t from = at;
            while (from > 0 && std::isdigit(static_cast<unsigned char>(line[from - 1]))) --from;
            return from == at ? -1 : std::stoi(line.substr(from, at - from));
        }
        return -1;
    }
};

void click(testsupport::Desk& desk, const std::string& cell) {
    std::istringstream xy(cell);
    std::string x, y;
    xy >> x >> y;
    desk.run({"xdotool", "mousemove", "--window", desk.window(), x, y});
    desk.run({"xdotool", "mousedown", "1"});
    desk.run({"xdotool", "mouseup", "1"});
}

// The program on a long sample, Resample to 99999 Hz begun and its box on the screen.
class DeskBusy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desk.ok()) << desk.error();
        std::string noise(kBytes, '\0');
        uint32_t r = 2463534242u;
        for (char& c : noise) r ^= r << 13, r ^= r >> 17, r ^= r << 5, c = char(r >> 24);
        desk.dir().write("noise.smp", noise);
        before = desk.dir().list();
        ASSERT_TRUE(desk.start_program({"--scale", "1", "/S11025", "noise.smp"}));
        ASSERT_TRUE(desk.wait_window()) << desk.program_output();
        ASSERT_TRUE(window.await("noise.smp (1)"));
        click(desk, flow::buttoncell(kCmdResample));
        ASSERT_TRUE(window.await("Enter new samplerate:"));
        ASSERT_TRUE(desk.keys({"BackSpace", "BackSpace", "BackSpace", "9", "9", "9", "9", "9", "Return"}));
        ASSERT_TRUE(window.await("Processing..."));
    }
    testsupport::Desk desk;
    Window window{desk, {}};
    std::vector<std::string> before;  // the folder's files before the program started
};

// The box is on the window while the effect runs, and Esc goes at its first sight: the walk is
// fast enough that a shot more can outlast the effect.
TEST_F(DeskBusy, TheProgressBoxIsPresentedAndEscStopsTheEffect) {
    EXPECT_GE(window.percent(), 0) << "no progress box on the window";
    ASSERT_TRUE(desk.keys({"Escape"}));
    EXPECT_TRUE(window.await("Operation aborted.")) << desk.program_output();
    desk.stop_program(SIGKILL);
}

// The signal ends the program through its shutdown in the middle of the effect: no file it
// made stays behind.
TEST_F(DeskBusy, SigtermEndsTheProgramMidEffect) {
    const std::vector<std::string> made = desk.made_files(before);
    ASSERT_FALSE(made.empty()) << "no swap file while the effect runs";
    EXPECT_EQ(desk.stop_program(SIGTERM), 128 + SIGTERM) << desk.program_output();
    EXPECT_TRUE(desk.made_files(before).empty()) << made.front() << " and the like outlived the program";
}

}  // namespace
