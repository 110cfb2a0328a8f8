#pragma once
// Draws the program's picture (colour indices) into a window's 32-bit pixels at any size:
// at 1x and above nearest-neighbour, so that it stays sharp; below 1x each window pixel is the
// average of the picture area it covers, so that no line or column of a letter is lost. Only
// the pixels that show what changed are written, and the rectangles they make are given back,
// so that a moving one-pixel cursor costs a column of the window and not a band of it. Also
// maps the pointer back from the window to the picture. Without SDL, so that it can be tested.
#include <cstdint>
#include <vector>

#include "host/sdl/window_fit.h"
#include "pc/display.h"

namespace host {

// 32-bit pixels, `pitch` of them from one row to the next. Averaging works on each of the four
// bytes of a pixel alike, so any format of four 8-bit channels serves.
struct Canvas {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    Size size;
};

// What is shown: the placed picture's lines of colour indices (low four bits), one after the
// other, and each index's pixel value in the canvas's format.
struct Picture {
    const uint8_t* indices = nullptr;
    const uint32_t* colours = nullptr;  // 16 of them
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

// One placed row or column's share of a picture line or column, in 1/kShareUnit.
struct Share {
    uint16_t source = 0;
    uint16_t weight = 0;
};
constexpr int kShareUnit = 256;

// The picture positions each placed position of one axis shows, with their shares: the
// nearest alone at 1x and above, every one it covers below.
class AxisShares {
public:
    void place(int picture, int placed);
    const Share* begin(int placed) const { return shares_.data() + first_[size_t(placed)]; }
    const Share* end(int placed) const { return shares_.data() + first_[size_t(placed) + 1]; }
    // The placed positions that show any of the picture positions in `source`.
    pc::LineSpan showing(pc::LineSpan source) const;
    bool shrinks() const { return shrinks_; }

private:
    std::vector<Share> shares_;
    std::vector<uint32_t> first_;         // each placed position's first share, and the end
    std::vector<pc::LineSpan> shown_by_;  // the placed positions each picture position is in
    bool shrinks_ = false;
};

class PictureScaler {
public:
    // The picture's size and where it stands in the canvas (window_fit.h's placepicture).
    void place(Size picture, Placement at);
    Size picture() const { return picture_; }
    const Placement& placement() const { return at_; }
    // Writes the canvas pixels that show what changed; picture line 0 is display line `top`.
    // The placement must lie inside the canvas. Gives the rectangles written (canvas
    // coordinates), valid until the next draw.
    const std::vector<Rect>& draw(const Canvas& canvas, const Picture& picture, const pc::DisplayChanges& changed,
                                  int top);
    // The picture pixel under a window position, held to the picture.
    void topicture(int& x, int& y) const;
    // Pointer motion in window pixels as picture pixels; the fractions are kept for the next.
    void tomotion(int& dx, int& dy);

private:
    void nearestrow(uint32_t* out, const Picture& picture, int line, pc::LineSpan columns) const;
    void averagedrow(uint32_t* out, const Picture& picture, int row, pc::LineSpan columns);
    void addrow(int row, pc::LineSpan columns);

    Size picture_;
    Placement at_;
    AxisShares columns_, rows_;
    std::vector<uint32_t> sums_;  // a row's four channel sums for each placed column
    std::vector<Rect> written_;
    int rest_x_ = 0, rest_y_ = 0;  // motion not yet a whole picture pixel, times the placed size
};

}  // namespace host
