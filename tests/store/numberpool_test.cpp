#include "store/numberpool.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberPool, HandsOutTheLowestFreeAndKnowsItsTop) {
    NumberPool pool;
    for (int32_t n = 0; n < 5; ++n) EXPECT_EQ(pool.take(), n);
    pool.give(3);
    pool.give(1);
    EXPECT_EQ(pool.top(), 5) << "numbers below the highest in use keep the top";
    EXPECT_EQ(pool.take(), 1);
    pool.give(4);
    EXPECT_EQ(pool.top(), 3) << "giving back the highest lets the top fall past the free ones";
    EXPECT_EQ(pool.inuse(), 3);
    pool.give(4);  // not in use: no change
    pool.give(-1);
    EXPECT_EQ(pool.inuse(), 3);
    EXPECT_EQ(pool.take(), 3);
    EXPECT_EQ(pool.take(), 4);
}

TEST(NumberPool, StopsAtItsLimit) {
    NumberPool pool(2);
    EXPECT_EQ(pool.take(), 0);
    EXPECT_EQ(pool.take(), 1);
    EXPECT_EQ(pool.take(), -1);
    EXPECT_EQ(pool.free(), 0);
    pool.give(0);
    EXPECT_EQ(pool.free(), 1);
    EXPECT_EQ(pool.take(), 0);
}

}  // namespace
