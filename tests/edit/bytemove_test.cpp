// movebytes against memmove, at distances either way that its own loop takes and that memmove
// takes itself, within one block (overlapping) and between two, for runs of every length
// around its words and steps and from every place in a word.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "edit/bytemove.h"

namespace {

TEST(MoveBytes, GivesWhatMemmoveGives) {
    constexpr size_t kBlock = 64 * 1024, kRun = 20000;
    std::vector<uint8_t> start(kBlock);
    for (size_t i = 0; i < kBlock; ++i) start[i] = uint8_t(i * 7 + i / 251);
    const long distances[] = {2L,    64L,    65L,    2047L,  4094L,  4097L,  4098L,  4160L,
                              8191L, 16382L, 16383L, 16385L, 16386L, 20000L, 24578L, 40961L};
    for (long distance : distances) {
        for (long sign : {1L, -1L}) {
            for (size_t run : {size_t(0), size_t(1), size_t(15), size_t(16), size_t(63), size_t(64), size_t(65),
                               size_t(1000), size_t(16383), kRun}) {
                for (size_t place : {size_t(100), size_t(101), size_t(112), size_t(127)}) {
                    SCOPED_TRACE(distance * sign);
                    SCOPED_TRACE(run);
                    SCOPED_TRACE(place);
                    const size_t from = sign > 0 ? place : place + size_t(distance),
                                 to = from + size_t(sign * distance);
                    std::vector<uint8_t> got = start, want = start;
                    movebytes(got.data() + to, got.data() + from, run);
                    std::memmove(want.data() + to, want.data() + from, run);
                    ASSERT_EQ(got, want);
                }
            }
        }
    }
}

}  // namespace
