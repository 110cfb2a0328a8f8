// A recording that passes the 16 MiB a DOS store held keeps going on the swap file.
#include <gtest/gtest.h>

#include "digitize_fixture.h"
#include "model/config.h"
#include "model/engine.h"
#include "sound/engine.h"
#include "store/state.h"

namespace {

using LargeRecordTest = DigitizeTest;

TEST_F(LargeRecordTest, RecordingGrowsASamplePastSixteenMiB) {
    constexpr int32_t kPast = 16 << 20;
    constexpr int32_t kResumeAt = kPast - 3000;
    switches.digwait = 0;
    std::vector<uint8_t> in(30000);
    for (size_t i = 0; i < in.size(); ++i) in[i] = uint8_t(i % 2 ? 20 + i % 90 : 150 + i % 90);  // never silence
    input(in);
    int s = shown(0, {});
    ASSERT_TRUE(recordstart(0));
    pump_ms(200);
    ASSERT_GT(engine.playpos, 0);
    // As though the recording had run for half an hour: the next bytes go just before 16 MiB.
    soundengine.playpos = kResumeAt;
    pump_ms(1000);
    soundstop(1);
    ASSERT_GT(store.SampleTable[s].Size, kPast + 3000);
    EXPECT_GT(store.SampleTable[s].Chunks.size(), size_t(kPast / kChunkBytes));
    std::vector<uint8_t> got(size_t(store.SampleTable[s].Size - kResumeAt));
    ASSERT_EQ(vmget(s, kResumeAt, got.data(), int32_t(got.size())), int32_t(got.size()));
    size_t silent = 0;
    for (uint8_t b : got) silent += b == 0x80;
    EXPECT_EQ(silent, 0u) << "every byte past the jump came from the input";
}

}  // namespace
