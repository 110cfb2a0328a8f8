// The program's window on an X server: files dropped on it by the desktop's drag and drop, and
// the picture shrunk to fit a laptop's screen with every line of it kept.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>

#include "support/desk.h"
#include "support/png_read.h"
#include "support/screen_text.h"
#include "support/script_run.h"
#include "support/xdnd.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Image;

// Only a failure detector: a window that never shows what is waited for.
constexpr int kLooks = 500;
constexpr auto kLookStep = std::chrono::milliseconds(20);

// The program's window as the X server shows it.
Image capture(testsupport::Desk& desk) {
    Image image;
    std::string file = desk.dir().file("window.png");
    fs::remove(file);
    if (desk.run({"import", "-window", desk.window(), file}) == 0) testsupport::read_png(file, image);
    return image;
}

// Captures the window until it shows what `shows` looks for; the last capture.
template <typename Check>
Image waitfor(testsupport::Desk& desk, Check shows) {
    Image image;
    for (int i = 0; i < kLooks; ++i, std::this_thread::sleep_for(kLookStep))
        if (image = capture(desk); image.width > 0 && shows(image)) break;
    return image;
}

std::string memorybox(const Image& image, int sample) { return testsupport::image_text(image, 45, 81 + sample, 9); }

// Files dropped from a file manager, one with a space in its name, load in order into the
// active window; a folder dropped opens in the disk box.
TEST(DeskWindow, FilesAndFoldersDroppedOnTheWindowOpen) {
    testsupport::Desk desk;
    ASSERT_TRUE(desk.ok()) << desk.error();
    const testsupport::TempDir& dir = desk.dir();
    dir.write("a.smp", std::string(300, '\x90'));
    dir.write("b c.smp", std::string(500, '\x70'));
    fs::create_directory(dir.file("sounds"));
    dir.write("sounds/inside.smp", std::string(100, '\x80'));
    ASSERT_TRUE(desk.start_program({"/T"}));
    ASSERT_TRUE(desk.wait_window()) << desk.program_output();
    unsigned long window = std::stoul(desk.window());

    ASSERT_TRUE(testsupport::xdnd_drop(desk.display(), window, {dir.file("a.smp"), dir.file("b c.smp")}));
    Image loaded = waitfor(desk, [](const Image& i) { return memorybox(i, 4) == "b c.smp  "; });
    EXPECT_EQ(memorybox(loaded, 3), "a.smp    ");
    EXPECT_EQ(memorybox(loaded, 4), "b c.smp  ");
    EXPECT_NE(testsupport::image_text(loaded, 47, 22, 30).find("(4)"), std::string::npos)
        << "shown in the active window";

    ASSERT_TRUE(testsupport::xdnd_drop(desk.display(), window, {dir.file("sounds")}));
    Image opened = waitfor(desk,
                           [](const Image& i) { return testsupport::image_text(i, 62, 81, 12) == "inside.smp  "; });
    EXPECT_EQ(testsupport::image_text(opened, 62, 81, 12), "inside.smp  ");
    EXPECT_EQ(memorybox(opened, 5), "         ") << "a folder loads nothing";
    desk.stop_program(SIGTERM);
}

// The channels of a picture's pixels, each the average of the 1x area it covers.
std::vector<double> areashrink(const Image& one, int w, int h) {
    std::vector<double> out(size_t(w) * size_t(h) * 3);
    double fx = double(one.width) / w, fy = double(one.height) / h;
    auto overlap = [](double a0, double a1, int b) {
        return std::max(0.0, std::min(a1, b + 1.0) - std::max(a0, double(b)));
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int sy = int(y * fy); sy < std::min(one.height, int((y + 1) * fy) + 1); ++sy)
                for (int sx = int(x * fx); sx < std::min(one.width, int((x + 1) * fx) + 1); ++sx) {
                    double part = overlap(x * fx, (x + 1) * fx, sx) * overlap(y * fy, (y + 1) * fy, sy) / (fx * fy);
                    uint32_t c = one.at(sx, sy);
                    for (int k = 0; k < 3; ++k)
                        out[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(k)] += part *
                                                                                    double(c >> (16 - 8 * k) & 0xFF);
                }
    return out;
}

// The pixels of the shrunk picture further than a rounding from the area average, leaving out
// what changes from run to run: the Memory panel's figures, the disk box and the pointer.
int strays(const std::vector<double>& average, const Image& shrunk, const Image& one) {
    struct Live {
        int x0, y0, x1, y1;  // 1x pixels
    } const live[] = {{416, 344, 616, 416}, {488, 640, 600, 784}};
    int count = 0;
    double fx = double(one.width) / shrunk.width, fy = double(one.height) / shrunk.height;
    for (int y = 0; y < shrunk.height; ++y)
        for (int x = 0; x < shrunk.width; ++x) {
            int px = int(x * fx), py = int(y * fy);
            if (std::any_of(std::begin(live), std::end(live),
                            [&](const Live& l) { return px >= l.x0 && px < l.x1 && py >= l.y0 && py < l.y1; }))
                continue;
            uint32_t c = shrunk.at(x, y);
            for (int k = 0; k < 3; ++k)
                if (std::abs(double(c >> (16 - 8 * k) & 0xFF) -
                             average[(size_t(y) * size_t(shrunk.width) + size_t(x)) * 3 + size_t(k)]) > 3) {
                    ++count;
                    break;
                }
        }
    return count;
}

Image nearestshrink(const Image& one, int w, int h) {
    Image out{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 3)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                out.rgb[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(k)] =
                    one.rgb[(size_t(y * one.height / h) * size_t(one.width) + size_t(x * one.width / w)) * 3 +
                            size_t(k)];
    return out;
}

// On a 1366 x 768 screen the window is 582 x 728: each of its pixels is the average of the
// picture it covers, where dropping columns would break the letters.
TEST(DeskWindow, AShrunkWindowIsTheAreaAverageOfThePicture) {
    testsupport::Desk desk("1366x768");
    ASSERT_TRUE(desk.ok()) << desk.error();
    ASSERT_TRUE(desk.start_program({"/T"}));
    ASSERT_TRUE(desk.wait_window()) << desk.program_output();
    // The start-up draws the screen over several frames: the picture is whole once it stays.
    Image previous;
    Image shrunk = waitfor(desk, [&previous](const Image& i) {
        bool steady = i.rgb == previous.rgb && i.at(i.width / 2, i.height - 2) != 0;
        previous = i;
        return steady;
    });
    ASSERT_EQ(shrunk.width, 582);
    ASSERT_EQ(shrunk.height, 728);
    desk.stop_program(SIGTERM);

    testsupport::TempDir dir;
    ASSERT_EQ(testsupport::run_script(dir, "wait 100\nshot one.png\n", {"/T"}).exit_code, 0);
    Image one = testsupport::shot(dir, "one.png");
    ASSERT_EQ(one.width, 640);
    std::vector<double> average = areashrink(one, shrunk.width, shrunk.height);
    const int allowed = shrunk.width * shrunk.height / 1000;  // where the two runs drew their pointers
    EXPECT_LT(strays(average, shrunk, one), allowed);
    EXPECT_GT(strays(average, nearestshrink(one, shrunk.width, shrunk.height), one), allowed)
        << "the check tells them apart";
}

}  // namespace
