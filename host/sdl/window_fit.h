#pragma once
// The window's size on a screen: the largest that fits the usable area with the picture's
// shape kept; a whole-number factor (even pixels) when it fills most of that, else a
// fractional one (picture_scale.h keeps it sharp, or below 1x keeps every line).
// Pure arithmetic, so that it can be tested. A window resized by hand, and the full screen,
// show the picture at the largest size of its shape, centred, with bars.

namespace host {

struct Size {
    int w = 0, h = 0;
    bool operator==(const Size&) const = default;
};

// The window decorations (title bar, frame) take some of the usable height.
constexpr int kFrameAllowance = 40;
// A whole factor is taken when it gives at least this share of the largest fit; below it
// (1x on a 1200-line screen) the window would look lost.
constexpr double kWholeFactorShare = 0.75;
// The smallest fractional factor offered: a picture below a quarter is no use.
constexpr double kSmallestScale = 0.25;

// Where a picture stands in a window: its top left corner and its scaled size.
struct Placement {
    int x = 0, y = 0;
    Size size;
    bool operator==(const Placement&) const = default;
};

// The picture at the largest size of its shape that the window holds, centred.
Placement placepicture(Size picture, Size window);

// The window for a picture on a screen with this usable area. scale > 0 asks for that factor
// (as --scale does), kept within the screen; 0 picks the largest fit.
Size fitwindow(Size picture, Size usable, double scale = 0);

}  // namespace host
