// The keyboard mouse (/K): held arrow keys move the pointer, faster the longer they are held
// or a steady 16 pixels a tick with Shift; Insert is the left button; keys pressed meanwhile
// never reach the shortcuts.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <utility>

#include "e2e/flow.h"

namespace {

using namespace flow;
using testsupport::Image;

// Scan codes of the held keys.
constexpr int kShift = 0x2A, kInsert = 0x52, kLeft = 0x4B, kRight = 0x4D, kDown = 0x50;
std::string hold(int scan) { return "hold " + std::to_string(scan) + "\n"; }
std::string release(int scan) { return "release " + std::to_string(scan) + "\n"; }

// The pointer starts at (320, 240).
constexpr int kStartX = 320, kStartY = 240;

// The pointer's hot spot in a shot: the place whose rows 1 and 6 show the pointer's colours
// ("031" and "04333321"), read off the start shot where the pointer is known to be.
struct Shape {
    uint32_t c[5];
    bool at(const Image& im, int x, int y) const {
        static const char* const rows[2] = {"031", "04333321"};
        static const int dy[2] = {1, 6};
        for (int r = 0; r < 2; ++r)
            for (int i = 0; rows[r][i]; ++i)
                if (im.at(x + i, y + dy[r]) != c[rows[r][i] - '0']) return false;
        return true;
    }
};

Shape shape(const Image& start) {
    Shape s{};
    const int x = kStartX, y = kStartY + 6;
    s.c[0] = start.at(x, y), s.c[4] = start.at(x + 1, y), s.c[3] = start.at(x + 2, y), s.c[2] = start.at(x + 6, y),
    s.c[1] = start.at(x + 7, y);
    return s;
}

std::optional<std::pair<int, int>> pointerin(const Image& im, const Shape& s) {
    for (int y = 0; y + 7 < im.height; ++y)
        for (int x = 0; x + 8 < im.width; ++x)
            if (s.at(im, x, y)) return std::pair{x, y};
    return std::nullopt;
}

// Where the pointer can be after ticks of a held arrow, the step starting from its resting
// value: 1, 1, 2, 2, 3, 3, ... pixels a tick.
std::set<int> distances() {
    std::set<int> d;
    int step = 10, sum = 0;
    for (int tick = 0; tick < 40; ++tick) {
        sum += step / 10;
        step += 5;
        d.insert(sum);
    }
    return d;
}

TEST(KeyboardMouseFlow, AHeldArrowMovesThePointerFasterAndFaster) {
    TempDir dir;
    auto r = run_script(dir,
                        "wait 100\nshot start.png\n" + hold(kRight) +
                            "wait 275\nshot early.png\nwait 275\nshot late.png\n" + release(kRight) + "wait 100\n" +
                            hold(kShift) + hold(kRight) + "wait 275\n" + release(kRight) + release(kShift) +
                            "wait 100\nshot shifted.png\n",
                        {"/T", "/K"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    auto start = shot(dir, "start.png");
    ASSERT_GT(start.width, 0);
    const Shape s = shape(start);
    ASSERT_TRUE(s.at(start, kStartX, kStartY)) << "the pointer's colours differ from the window's";

    const std::set<int> series = distances();
    auto early = pointerin(shot(dir, "early.png"), s), late = pointerin(shot(dir, "late.png"), s),
         shifted = pointerin(shot(dir, "shifted.png"), s);
    ASSERT_TRUE(early && late && shifted);
    EXPECT_EQ(early->second, kStartY);
    EXPECT_EQ(late->second, kStartY);
    const int first = early->first - kStartX, both = late->first - kStartX;
    EXPECT_TRUE(series.count(first)) << first;
    EXPECT_TRUE(series.count(both)) << both;
    // The second stretch of the same length moved further: the step grew.
    EXPECT_GT(both - first, first);

    // With Shift, about five ticks of 16 pixels each.
    const int fast = shifted->first - late->first;
    EXPECT_EQ(fast % 16, 0) << fast;
    EXPECT_GE(fast, 4 * 16);
    EXPECT_LE(fast, 6 * 16);
    EXPECT_EQ(shifted->second, kStartY);
}

// From (320, 240) with Shift: about 16 ticks left and 8 down reach PLAY (cells 3-10, rows
// 44-48). Space is pressed on the way; then, if asked, Insert is held there.
struct Press {
    testsupport::RunResult result;
    std::string tap;
    Image start, onplay;
};

Press toplay(TempDir& dir, bool insert) {
    dir.write("a.smp", ramp(2000));
    const std::string press = insert ? hold(kInsert) + "wait 110\n" + release(kInsert) : "";
    auto r = run_script(dir,
                        "wait 100\nshot start.png\n" + hold(kShift) + hold(kLeft) + "wait 450\n" + key(' ') +
                            "wait 450\n" + release(kLeft) + hold(kDown) + "wait 440\n" + release(kDown) +
                            release(kShift) + "wait 100\nshot onplay.png\n" + press + "wait 500\n",
                        {"/K", "--card-tap", "tap.raw", "a.smp"});
    return {r, readfile(dir.file("tap.raw")), shot(dir, "start.png"), shot(dir, "onplay.png")};
}

TEST(KeyboardMouseFlow, InsertPressesTheButtonUnderThePointer) {
    TempDir dir;
    auto run = toplay(dir, true);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output;
    ASSERT_GT(run.start.width, 0);
    auto at = pointerin(run.onplay, shape(run.start));
    ASSERT_TRUE(at);
    EXPECT_TRUE(at->first >= 24 && at->first <= 87 && at->second >= 352 && at->second <= 391)
        << at->first << " " << at->second;
    EXPECT_NE(run.tap.find(ramp(2000)), std::string::npos) << "Insert on PLAY played the sample";
}

TEST(KeyboardMouseFlow, KeysPressedWhileAnArrowIsHeldNeverReachTheShortcuts) {
    TempDir dir;
    auto run = toplay(dir, false);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.output;
    EXPECT_EQ(run.tap.find(ramp(2000)), std::string::npos) << "the Space held back by the arrows played nothing";
}

}  // namespace
