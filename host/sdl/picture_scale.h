#pragma once
// Draws the program's picture (colour indices) into a window's 32-bit pixels at any size,
// nearest-neighbour, so that it stays sharp; only the rows that show the changed lines are
// written, so that a moving cursor costs a band of the window and not all of it. Also maps
// the pointer back from the window to the picture. Without SDL, so that it can be tested.
#include <cstdint>
#include <vector>

#include "host/sdl/window_fit.h"
#include "pc/display.h"

namespace host {

// 32-bit pixels, `pitch` of them from one row to the next.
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

// The canvas rows one draw wrote (first > last: none).
struct RowSpan {
    int first = 0, last = -1;
    bool empty() const { return first > last; }
};

class PictureScaler {
public:
    // The picture's size and where it stands in the canvas (window_fit.h's placepicture).
    void place(Size picture, Placement at);
    Size picture() const { return picture_; }
    const Placement& placement() const { return at_; }
    // Writes the canvas rows that show picture lines `lines` (relative to the picture's top,
    // cut to it); the placement must lie inside the canvas.
    RowSpan draw(const Canvas& canvas, const Picture& picture, pc::LineSpan lines) const;
    // The picture pixel under a window position, held to the picture.
    void topicture(int& x, int& y) const;
    // Pointer motion in window pixels as picture pixels; the fractions are kept for the next.
    void tomotion(int& dx, int& dy);

private:
    Size picture_;
    Placement at_;
    std::vector<uint16_t> column_source_;  // the picture column each placed column shows
    int rest_x_ = 0, rest_y_ = 0;          // motion not yet a whole picture pixel, times the placed size
};

}  // namespace host
