// movebytes against memmove, at distances either way that a buffer takes and that memmove
// takes itself, within one block (overlapping) and between two.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "edit/bytemove.h"

namespace {

TEST(MoveBytes, GivesWhatMemmoveGives) {
    constexpr size_t kBlock = 64 * 1024, kRun = 20000;
    std::vector<uint8_t> start(kBlock);
    for (size_t i = 0; i < kBlock; ++i) start[i] = uint8_t(i * 7 + i / 251);
    for (long distance : {2L, 64L, 65L, 2047L, 4094L, 4097L, 4098L, 4160L, 8191L, 16382L, 16383L, 20000L, 24578L}) {
        for (long sign : {1L, -1L}) {
            SCOPED_TRACE(distance * sign);
            const size_t from = sign > 0 ? 100 : 100 + size_t(distance), to = from + size_t(sign * distance);
            std::vector<uint8_t> got = start, want = start;
            movebytes(got.data() + to, got.data() + from, kRun);
            std::memmove(want.data() + to, want.data() + from, kRun);
            EXPECT_EQ(got, want);
        }
    }
}

}  // namespace
