#include "host/sdl/picture_scale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace host {
namespace {

// Past this many rectangles a draw grows its last one: a window takes a few large updates
// better than many small ones.
constexpr size_t kMostRects = 16;

// Motion in window pixels as whole picture pixels, the fraction kept in rest.
int scaledmotion(int d, int picture, int placed, int& rest) {
    if (placed <= 0) return 0;
    rest += d * picture;
    int whole = rest / placed;
    rest -= whole * placed;
    return whole;
}

// The four channels of a pixel, each its own byte.
constexpr int kChannels = 4;
uint32_t channel(uint32_t pixel, int c) { return pixel >> (8 * c) & 0xFF; }

}  // namespace

// Below 1x placed position i covers the picture from i P / N to (i + 1) P / N; counted in
// 1/N of a picture pixel that is i P to (i + 1) P, and picture position j is j N to (j + 1) N.
// Each share is rounded so that a position's shares add up to kShareUnit exactly.
void AxisShares::place(int picture, int placed) {
    shares_.clear();
    first_.assign(size_t(std::max(placed, 0)) + 1, 0);
    shown_by_.assign(size_t(std::max(picture, 0)), pc::LineSpan{});
    shrinks_ = placed < picture;
    for (int i = 0; i < placed; ++i) {
        first_[size_t(i)] = uint32_t(shares_.size());
        if (!shrinks_) {
            shares_.push_back({uint16_t(i * picture / placed), uint16_t(kShareUnit)});
        } else {
            const int64_t from = int64_t(i) * picture, to = from + picture;
            int given = 0;
            for (int64_t j = from / placed; j * placed < to; ++j) {
                int64_t covered = std::min(to, (j + 1) * placed) - from;
                int total = int((covered * kShareUnit + picture / 2) / picture);
                shares_.push_back({uint16_t(j), uint16_t(total - given)});
                given = total;
            }
        }
        for (size_t k = first_[size_t(i)]; k < shares_.size(); ++k) shown_by_[shares_[k].source].add({i, i});
    }
    first_[size_t(std::max(placed, 0))] = uint32_t(shares_.size());
}

pc::LineSpan AxisShares::showing(pc::LineSpan source) const {
    int first = std::max(source.first, 0), last = std::min(source.last, int(shown_by_.size()) - 1);
    if (first > last) return {};
    return {shown_by_[size_t(first)].first, shown_by_[size_t(last)].last};
}

void PictureScaler::place(Size picture, Placement at) {
    picture_ = picture;
    at_ = at;
    rest_x_ = rest_y_ = 0;
    columns_.place(picture.w, at.size.w);
    rows_.place(picture.h, at.size.h);
    sums_.assign(size_t(std::max(at.size.w, 0)) * kChannels, 0);
}

void PictureScaler::nearestrow(uint32_t* out, const Picture& picture, int line, pc::LineSpan columns) const {
    const uint8_t* in = picture.indices + std::ptrdiff_t(line) * picture_.w;
    for (int x = columns.first; x <= columns.last; ++x) out[x] = picture.colours[in[columns_.begin(x)->source] & 15];
}

void PictureScaler::averagedrow(uint32_t* out, const Picture& picture, int row, pc::LineSpan columns) {
    uint32_t* sums = sums_.data();
    std::fill(sums + columns.first * kChannels, sums + (columns.last + 1) * kChannels, 0u);
    for (const Share* r = rows_.begin(row); r != rows_.end(row); ++r) {
        const uint8_t* in = picture.indices + std::ptrdiff_t(r->source) * picture_.w;
        for (int x = columns.first; x <= columns.last; ++x) {
            uint32_t* sum = sums + x * kChannels;
            for (const Share* c = columns_.begin(x); c != columns_.end(x); ++c) {
                uint32_t pixel = picture.colours[in[c->source] & 15], weight = uint32_t(r->weight) * c->weight;
                for (int k = 0; k < kChannels; ++k) sum[k] += weight * channel(pixel, k);
            }
        }
    }
    constexpr uint32_t kWhole = kShareUnit * kShareUnit, kHalf = kWhole / 2;
    for (int x = columns.first; x <= columns.last; ++x) {
        const uint32_t* sum = sums + x * kChannels;
        uint32_t pixel = 0;
        for (int k = 0; k < kChannels; ++k) pixel |= (sum[k] + kHalf) / kWhole << (8 * k);
        out[x] = pixel;
    }
}

// A row's columns join the last rectangle when they continue it downwards and meet its columns
// (the rows come from the top down).
void PictureScaler::addrow(int row, pc::LineSpan columns) {
    Rect r{at_.x + columns.first, at_.y + row, columns.last - columns.first + 1, 1};
    if (!written_.empty()) {
        Rect& last = written_.back();
        bool continues = last.y + last.h == r.y && r.x <= last.x + last.w && r.x + r.w >= last.x;
        if (continues || written_.size() >= kMostRects) {
            int left = std::min(last.x, r.x), right = std::max(last.x + last.w, r.x + r.w);
            last = {left, last.y, right - left, r.y + 1 - last.y};
            return;
        }
    }
    written_.push_back(r);
}

const std::vector<Rect>& PictureScaler::draw(const Canvas& canvas, const Picture& picture,
                                             const pc::DisplayChanges& changed, int top) {
    written_.clear();
    int first = std::max(changed.lines.first - top, 0);
    int last = std::min({changed.lines.last - top, picture_.h - 1, pc::kScreenLines - 1 - top});
    if (first > last || at_.size.w <= 0 || at_.size.h <= 0) return written_;
    const bool averaged = columns_.shrinks() || rows_.shrinks();
    const pc::LineSpan rows = rows_.showing({first, last});
    const uint32_t* previous = nullptr;
    int previous_line = -1;
    for (int row = rows.first; row <= rows.last; ++row) {
        // The placed columns that show what changed on the row's lines.
        pc::LineSpan columns;
        for (const Share* r = rows_.begin(row); r != rows_.end(row); ++r)
            if (r->source >= first && r->source <= last)
                columns.add(columns_.showing(changed.columns[r->source + top]));
        if (columns.empty()) continue;
        uint32_t* out = canvas.pixels + std::ptrdiff_t(at_.y + row) * canvas.pitch + at_.x;
        int line = rows_.begin(row)->source;
        if (averaged) {
            averagedrow(out, picture, row, columns);
        } else if (line == previous_line) {
            // Its line's columns again, as the row above has them.
            std::memcpy(out + columns.first, previous + columns.first,
                        size_t(columns.last - columns.first + 1) * sizeof *out);
        } else {
            nearestrow(out, picture, line, columns);
        }
        previous = out;
        previous_line = line;
        addrow(row, columns);
    }
    return written_;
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
