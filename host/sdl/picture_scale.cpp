#include "host/sdl/picture_scale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace host {
namespace {

// The first of the placed rows that show picture line `n`.
int firstshowing(int n, int picture, int placed) { return (n * placed + picture - 1) / picture; }

// Motion in window pixels as whole picture pixels, the fraction kept in rest.
int scaledmotion(int d, int picture, int placed, int& rest) {
    if (placed <= 0) return 0;
    rest += d * picture;
    int whole = rest / placed;
    rest -= whole * placed;
    return whole;
}

}  // namespace

void PictureScaler::place(Size picture, Placement at) {
    picture_ = picture;
    at_ = at;
    rest_x_ = rest_y_ = 0;
    column_source_.resize(size_t(std::max(at.size.w, 0)));
    for (int x = 0; x < at.size.w; ++x) column_source_[size_t(x)] = uint16_t(x * picture.w / at.size.w);
}

RowSpan PictureScaler::draw(const Canvas& canvas, const Picture& picture, pc::LineSpan lines) const {
    int first = std::max(lines.first, 0), last = std::min(lines.last, picture_.h - 1);
    if (first > last || at_.size.w <= 0 || at_.size.h <= 0) return {};
    int top = firstshowing(first, picture_.h, at_.size.h);
    int bottom = firstshowing(last + 1, picture_.h, at_.size.h) - 1;
    const uint32_t* previous = nullptr;
    int previous_line = -1;
    for (int row = top; row <= bottom; ++row) {
        uint32_t* out = canvas.pixels + std::ptrdiff_t(at_.y + row) * canvas.pitch + at_.x;
        int line = row * picture_.h / at_.size.h;
        if (line == previous_line) {
            std::memcpy(out, previous, column_source_.size() * sizeof *out);
        } else {
            const uint8_t* in = picture.indices + std::ptrdiff_t(line) * picture_.w;
            for (size_t x = 0; x < column_source_.size(); ++x) out[x] = picture.colours[in[column_source_[x]] & 15];
        }
        previous = out;
        previous_line = line;
    }
    return {at_.y + top, at_.y + bottom};
}

void PictureScaler::topicture(int& x, int& y) const {
    auto held = [](int at, int picture, int placed) {
        return placed > 0 ? std::clamp(at * picture / placed, 0, picture - 1) : 0;
    };
    x = held(x - at_.x, picture_.w, at_.size.w);
    y = held(y - at_.y, picture_.h, at_.size.h);
}

void PictureScaler::tomotion(int& dx, int& dy) {
    dx = scaledmotion(dx, picture_.w, at_.size.w, rest_x_);
    dy = scaledmotion(dy, picture_.h, at_.size.h, rest_y_);
}

}  // namespace host
