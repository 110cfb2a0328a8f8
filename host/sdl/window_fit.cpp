#include "host/sdl/window_fit.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

Size scaled(Size picture, double factor) {
    return {std::max(1, int(std::lround(picture.w * factor))), std::max(1, int(std::lround(picture.h * factor)))};
}

// The greatest factor at which the picture fits the area.
double greatestfit(Size picture, Size area) {
    if (picture.w <= 0 || picture.h <= 0) return 1;
    return std::min(double(area.w) / picture.w, double(area.h) / picture.h);
}

}  // namespace

Placement placepicture(Size picture, Size window) {
    Size shown = scaled(picture, greatestfit(picture, window));
    shown = {std::min(shown.w, window.w), std::min(shown.h, window.h)};
    return {(window.w - shown.w) / 2, (window.h - shown.h) / 2, shown};
}

Size fitwindow(Size picture, Size usable, double scale) {
    Size room{usable.w, usable.h - kFrameAllowance};
    double most = std::max(kSmallestScale, greatestfit(picture, room));
    if (scale > 0) return scaled(picture, std::clamp(scale, kSmallestScale, std::max(most, kSmallestScale)));
    double whole = std::floor(most);
    return scaled(picture, whole >= 1 && whole / most >= kWholeFactorShare ? whole : most);
}

}  // namespace host
