#include <gtest/gtest.h>

#include "host/sdl/window_fit.h"

namespace {

using host::Size;

constexpr Size kFullView{640, 800};

struct FitCase {
    Size usable;
    double scale;
    Size window;
};

// Usable areas as desktops leave them (a panel or two taken off the height).
TEST(WindowFit, LargestFitKeepsTheShapeAndPrefersWholeFactors) {
    const FitCase cases[] = {
        {{1366, 740}, 0, {560, 700}},     // laptop: no whole factor fits, a fractional one
        {{1280, 1024}, 0, {640, 800}},    // 1x fills most of the room
        {{1920, 1200}, 0, {928, 1160}},   // 1x would leave a third empty: fractional
        {{3840, 2160}, 0, {1280, 1600}},  // 2x
        {{7680, 4320}, 0, {3200, 4000}},  // 5x fits, 6x does not
        {{1920, 1200}, 1, {640, 800}},    // --scale 1
        {{1920, 1200}, 0.5, {320, 400}},  {{1366, 740}, 2, {560, 700}},  // asked too big: kept on the screen
        {{100, 100}, 0, {160, 200}},                                     // a tiny screen: the smallest picture offered
        {{1920, 1200}, 0.01, {160, 200}},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(host::fitwindow(kFullView, c.usable, c.scale), c.window)
            << c.usable.w << "x" << c.usable.h << " scale " << c.scale;
}

}  // namespace
