/*
 * Checks how a sample's rate becomes a playback rate and a fixed-point step, and how the DMA ring
 * is placed in DOS memory and checked for silence. The tests share the global app, config and
 * zstate, so each begins from resetdriver() and then sets only what it needs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "driver/driver.h"
#include "driver/state.h"
#include "gfx/state.h"
#include "gfx/video.h"
#include "host/headless/headless_host.h"
#include "model/app.h"
#include "model/config.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "sound/mixer.h"
#include "support/screen_text.h"

namespace {

TEST(Setstep, ThreeCases) {
    // The rate is clamped to min..max to give zrate, and zstep is the ratio of the two with
    // 0x10000 as 1.0. The last row shows that the 1000..44100 range keeps the low bits: 65536 /
    // 1000 gives 65, where the rounding to a multiple of four used for 23000 would give 64.
    struct Case {
        int32_t rate, min, max;
        uint16_t zrate;
        uint32_t zstep;
    } cases[] = {
        {44100, 4000, 23000, 23000, 125656},  // ((44100 x 16384) / 23000) x 4
        {23001, 4000, 23000, 23000, 65536},   // the two low fraction bits are dropped
        {2000, 4000, 23000, 4000, 32768},
        {13000, 4000, 23000, 13000, 65536},
        {44100, 1000, 44100, 44100, 65536},
        {500, 1000, 44100, 1000, 32768},
        // Below 1 Hz the sample plays at 1 Hz: a step of 0 would never end.
        {0, 4000, 23000, 4000, 16},
        {-13000, 4000, 23000, 4000, 16},
        {0, 1000, 44100, 1000, 65},
    };
    for (const Case& c : cases) {
        resetdriver();
        app.Samplerate = c.rate;
        config.minplayrate = c.min;
        config.maxplayrate = c.max;
        setstep();
        EXPECT_EQ(zstate.zrate, c.zrate) << c.rate;
        EXPECT_EQ(zstate.zstep, c.zstep) << c.rate;
    }
}

TEST(Setstep, NoCardLeavesTheStep) {
    resetdriver();
    // Clamping to limits of 0 and 0 would give a rate of 0 to divide by, so setstep() has to leave
    // rate and step alone.
    config.minplayrate = config.maxplayrate = 0;
    app.Samplerate = 13000;
    setstep();
    EXPECT_EQ(zstate.zrate, 10000);
    EXPECT_EQ(zstate.zstep, 0x10000u);
}

TEST(Allocdmabuffer, SilentRingClearOfA64KBoundary) {
    pc::boot();
    resetdriver();
    // Leave DOS's next free block just short of a 64 KB boundary.
    uint16_t first = 0, filler = 0;
    ASSERT_EQ(pc::dos_allocmem(1, &first), 0);
    pc::dos_freemem(first);
    // Segments count 16 bytes, so 4096 of them make 64 KB, and 0x200 leaves 8 KB before the
    // boundary. With first = 0x1234 the filler takes 0x2000 - 0x1234 - 0x200 = 0xBCC paragraphs.
    uint16_t to_boundary = uint16_t((first / 4096 + 1) * 4096 - first - 0x200);
    ASSERT_EQ(pc::dos_allocmem(to_boundary, &filler), 0);
    ASSERT_TRUE(allocdmabuffer());
    uint32_t start = pc::address_of(zstate.zbuffer);
    EXPECT_EQ(start % 16, 0u);
    // The first and last byte must share their upper 16 address bits, because the PC's DMA
    // controller does not carry into the page register.
    EXPECT_EQ(start >> 16, (start + kDmaBufferBytes - 1) >> 16);
    for (int i = 0; i < kDmaBufferBytes; ++i) ASSERT_EQ(zstate.zbuffer[i], 0x80);
    EXPECT_EQ(bufcheck(), -1);
    zstate.zbuffer[300] = 7;
    EXPECT_EQ(bufcheck(), 300);
}

// A byte that is not silence in the fresh ring is shown with its offset and value.
TEST(Bufcheck, ShowsTheFirstByteThatIsNotSilence) {
    host::HeadlessHost host;
    pc::set_host(&host);
    pc::boot();
    resetgfx();
    vidinit(2);
    resetdriver();
    std::vector<uint8_t> ring(kDmaBufferBytes, 0x80);
    zstate.zbuffer = ring.data();
    EXPECT_EQ(bufcheck(), -1);
    EXPECT_EQ(testsupport::screen_text(53, 55, 11), "           ");
    // The later offset is spoiled first, so the result 9000 shows that the search goes by offset.
    ring[16383] = 0;
    ring[9000] = 255;
    EXPECT_EQ(bufcheck(), 9000);
    EXPECT_EQ(testsupport::screen_text(53, 55, 13), "Z(9000)=255  ");
    EXPECT_EQ(testsupport::cell_attribute(53, 55), 0x0F);
    // The ring is a local vector, so the global pointer to it must go before the vector does.
    zstate.zbuffer = nullptr;
    pc::set_host(nullptr);
}

TEST(Allocdmabuffer, NoMemoryFails) {
    pc::boot();
    resetdriver();
    uint16_t all = 0;
    // Takes 16 KB blocks until DOS refuses, which leaves no gap large enough for the ring.
    while (pc::dos_allocmem(1024, &all) == 0) {
    }
    EXPECT_FALSE(allocdmabuffer());
    EXPECT_EQ(zstate.zbuffer, nullptr);
}

}  // namespace
