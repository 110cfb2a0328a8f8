#include "pc/dma.h"

#include <gtest/gtest.h>

#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "pc_fixture.h"

namespace {

class DmaTest : public BootedPcTest {
protected:
    void SetUp() override {
        BootedPcTest::SetUp();
        for (uint32_t i = 0; i < 0x100; ++i) *pc::physical(0x30000 + i) = uint8_t(i);
    }
    uint16_t count() {
        pc::outp(0x0C, 0);
        uint8_t low = pc::inp(0x03);
        return uint16_t(pc::inp(0x03) << 8 | low);
    }
};

TEST_F(DmaTest, AutoInitialiseCyclesOverTheBlock) {
    program_dma_channel1(0x59, 3);  // four bytes
    uint8_t b;
    bool terminal;
    std::vector<uint8_t> got;
    int terminals = 0;
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(pc::dma_read_byte(&b, &terminal));
        got.push_back(b);
        terminals += terminal;
    }
    EXPECT_EQ(got, (std::vector<uint8_t>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(terminals, 2);
    EXPECT_EQ(count(), 1);
}

TEST_F(DmaTest, CountReadBackFollowsTheTransfer) {
    program_dma_channel1(0x59, 0x3FFF);
    EXPECT_EQ(count(), 0x3FFF);
    uint8_t b;
    bool terminal;
    for (int i = 0; i < 0x3FFF; ++i) pc::dma_read_byte(&b, &terminal);
    EXPECT_EQ(count(), 0);  // the last byte of the ring is next
    pc::dma_read_byte(&b, &terminal);
    EXPECT_TRUE(terminal);
    EXPECT_EQ(count(), 0x3FFF);
}

TEST_F(DmaTest, WithoutAutoInitialiseTheChannelMasksItself) {
    program_dma_channel1(0x49, 1);
    uint8_t b;
    bool terminal;
    EXPECT_TRUE(pc::dma_read_byte(&b, &terminal));
    EXPECT_TRUE(pc::dma_read_byte(&b, &terminal));
    EXPECT_FALSE(pc::dma_read_byte(&b, &terminal));
}

TEST_F(DmaTest, DirectionAndMaskDecideWhatMoves) {
    program_dma_channel1(0x55, 0x3FFF);  // record
    uint8_t b;
    bool terminal;
    EXPECT_FALSE(pc::dma_read_byte(&b, &terminal));
    EXPECT_TRUE(pc::dma_write_byte(0xAB, &terminal));
    EXPECT_EQ(*pc::physical(0x30000), 0xAB);
    pc::outp(0x0A, 0x05);
    EXPECT_FALSE(pc::dma_write_byte(0xCD, &terminal));
    EXPECT_EQ(*pc::physical(0x30001), 1);
}

TEST_F(DmaTest, BootLeavesTheChannelMasked) {
    uint8_t b;
    bool terminal;
    EXPECT_FALSE(pc::dma_read_byte(&b, &terminal));
}

}  // namespace
