#include "host/sdl/idle_wake.h"

#include <gtest/gtest.h>

namespace {

using host::kShareWakeUs;
using host::kSoundWaitUs;
using host::WakeDue;

struct WakeCase {
    const char* what;
    WakeDue due;
    uint64_t wake;
};

TEST(IdleWake, AFrameOnTimeTheTickAndTopUpShareItsWake) {
    constexpr uint64_t kNow = 1'000'000, kTick = kNow + 30'000;
    const WakeCase cases[] = {
        {"nothing but the tick", {kNow, kTick, 0, false}, kTick},
        {"a frame before the tick", {kNow, kTick, kNow + 5'000, false}, kNow + 5'000},
        {"the tick waits for a frame just after it", {kNow, kTick, kTick + kShareWakeUs, false}, kTick + kShareWakeUs},
        {"a frame long after the tick", {kNow, kTick, kTick + kShareWakeUs + 1, false}, kTick},
        {"an overdue frame", {kNow, kTick, kNow - 3'000, true}, kNow - 3'000},
        {"the card's top-up before a far tick", {kNow, kNow + 200'000, 0, true}, kNow + kSoundWaitUs},
        {"the top-up waits for a frame",
         {kNow, kNow + 200'000, kNow + kSoundWaitUs + 10'000, true},
         kNow + kSoundWaitUs + 10'000},
        {"a tick before the top-up", {kNow, kTick, 0, true}, kTick},
    };
    for (const WakeCase& c : cases) EXPECT_EQ(host::wake_at(c.due), c.wake) << c.what;
}

// A soft wake never waits past its share: the tick is late by at most about a frame.
TEST(IdleWake, NoTickComesLaterThanItsShare) {
    constexpr uint64_t kNow = 0, kTick = 54'925;
    for (uint64_t frame = 1; frame < kTick + 3 * kShareWakeUs; frame += 997)
        EXPECT_LE(host::wake_at({kNow, kTick, frame, false}), kTick + kShareWakeUs) << frame;
}

}  // namespace
