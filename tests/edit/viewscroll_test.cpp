// The wheel's zoom around a column: the factor any sample size needs, kept whole.
#include "edit/viewscroll.h"

#include <gtest/gtest.h>

#include <climits>

#include "model/app.h"
#include "store/samples.h"
#include "store/state.h"

namespace {

struct WheelCase {
    int32_t size, zoom, dispstart;
    int notches;
    int32_t want_zoom, want_start;
};

// Only the slot's view fields take part: no bytes are needed for sizes past 2 GB.
TEST(Wheel, ZoomHoldsTheFactorOfAnySize) {
    const WheelCase cases[] = {
        // 77,594,624 bytes: the whole sample is 131,072 bytes a column, 2^17.
        {77594624, 65536, 0, -1, 131072, 0},
        {77594624, 131072, 0, 1, 65536, 38731776},
        // 40,000,000 bytes: 67,568 a column, which 16 bits hold only as a negative number.
        {40000000, 33784, 0, -1, 67568, 0},
        // The largest sample: out to the whole of it, and in around the last column.
        {INT32_MAX, 2097152, 0, -1, 3627507, 0},
        {INT32_MAX, 3627507, 0, 1, 1813754, 1071928023},
    };
    for (const WheelCase& c : cases) {
        SampleSlot& s = store.SampleTable[1];
        s = SampleSlot{};
        s.Size = c.size;
        s.Zoom = c.zoom;
        s.DispStart = c.dispstart;
        app.WindowSample[0] = 1;
        const int32_t column = c.notches > 0 ? kWindowColumns - 1 : 0;
        zoomaround(0, column, c.notches);
        EXPECT_EQ(s.Zoom, c.want_zoom) << c.size << " " << c.notches;
        EXPECT_EQ(s.DispStart, c.want_start) << c.size << " " << c.notches;
        s = SampleSlot{};
    }
    app.WindowSample[0] = kNoSample;
}

}  // namespace
