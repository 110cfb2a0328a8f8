#include "pc/keyboard.h"

#include <gtest/gtest.h>

#include "pc/interrupts.h"
#include "pc/machine.h"
#include "pc/ports.h"
#include "pc_fixture.h"

namespace {

class KeyboardDeviceTest : public BootedPcTest {};

TEST_F(KeyboardDeviceTest, BiosHandlerBuffersKeysInOrder) {
    pc::keyboard_input(0x1E, 0x1E61);
    pc::keyboard_input(0x9E, 0);
    pc::keyboard_input(0x30, 0x3062);
    EXPECT_FALSE(pc::keyboard_idle());
    pc::checkpoint();
    EXPECT_TRUE(pc::keyboard_idle());
    uint16_t key = 0;
    ASSERT_TRUE(pc::bios_keyready(&key));
    EXPECT_EQ(key, 0x1E61);
    ASSERT_TRUE(pc::bios_keyready(&key));  // looking does not take it
    EXPECT_EQ(pc::bios_readkey(), 0x1E61);
    EXPECT_EQ(pc::bios_readkey(), 0x3062);
    EXPECT_FALSE(pc::bios_keyready());
}

TEST_F(KeyboardDeviceTest, PortShowsEachByteToItsInterrupt) {
    static std::vector<int> seen;
    static pc::Isr bios;
    seen.clear();
    bios = pc::getvect(9);
    pc::setvect(9, [] {
        seen.push_back(pc::inp(0x60));
        bios();
    });
    pc::keyboard_input(0x48, 0x4800);
    pc::keyboard_input(0xC8, 0);
    pc::checkpoint();
    EXPECT_EQ(seen, (std::vector<int>{0x48, 0xC8}));
}

TEST_F(KeyboardDeviceTest, FullBufferDropsKeys) {
    for (int i = 0; i < 20; ++i) pc::bios_stuffkey(uint16_t(0x1E00 + 'a' + i));
    int n = 0;
    while (pc::bios_keyready()) EXPECT_EQ(pc::bios_readkey(), 0x1E00 + 'a' + n++);
    EXPECT_EQ(n, 15);
}

TEST_F(KeyboardDeviceTest, ReadkeyWaitsOnTheClock) {
    pc::setvect(8 + 3, [] {
        pc::bios_stuffkey(0x011B);
        pc::outp(0x20, 0x20);
    });
    pc::outp(0x21, uint8_t(pc::inp(0x21) & ~0x08));
    pc::raise_irq(3);  // a key arrives while the BIOS waits
    EXPECT_EQ(pc::bios_readkey(), 0x011B);
}

}  // namespace
