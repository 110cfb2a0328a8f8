#include "pc/display.h"

#include <gtest/gtest.h>

#include "pc/machine.h"
#include "pc/ports.h"
#include "pc_fixture.h"

namespace {

class DisplayDeviceTest : public BootedPcTest {};

struct ModeLog final : pc::Screen {
    std::vector<int> modes;
    void mode_set(uint8_t m) override { modes.push_back(m); }
};

TEST_F(DisplayDeviceTest, ModeSetClearsMemoryAndTellsTheScreen) {
    ModeLog log;
    pc::set_screen(&log);
    pc::display_memory()[1234] = 9;
    pc::bios_setmode(0x10);
    EXPECT_EQ(pc::display_memory()[1234], 0);
    EXPECT_EQ(pc::frame().visible_lines, 350);
    pc::bios_setmode(0x12);
    EXPECT_EQ(pc::frame().visible_lines, 480);
    pc::bios_setmode(3);
    EXPECT_FALSE(pc::frame().graphics);
    pc::set_screen(nullptr);
    EXPECT_EQ(log.modes, (std::vector<int>{0x10, 0x12, 3}));
}

TEST_F(DisplayDeviceTest, DefaultPaletteIsTheEgaSet) {
    pc::bios_setmode(0x12);
    pc::Frame f = pc::frame();
    EXPECT_EQ(f.rgb[0], 0x000000u);
    EXPECT_EQ(f.rgb[1], 0x0000AAu);
    EXPECT_EQ(f.rgb[6], 0xAA5500u);  // brown
    EXPECT_EQ(f.rgb[15], 0xFFFFFFu);
}

TEST_F(DisplayDeviceTest, AttributeAndDacPorts) {
    pc::bios_setmode(0x12);
    pc::inp(0x3DA);
    pc::outp(0x3C0, 2);
    EXPECT_FALSE(pc::frame().enabled);  // blanked while the palette is loaded
    pc::outp(0x3C0, 0x21);              // colour 2 -> DAC entry 0x21
    pc::outp(0x3C8, 0x21);
    for (int v : {63, 32, 1}) pc::outp(0x3C9, uint8_t(v));
    pc::inp(0x3DA);
    pc::outp(0x3C0, 0x20);
    pc::Frame f = pc::frame();
    EXPECT_TRUE(f.enabled);
    EXPECT_EQ(f.rgb[2], 0xFF8204u);
}

TEST_F(DisplayDeviceTest, StartAddressSetsTheViewTop) {
    pc::bios_setmode(0x12);
    uint16_t start = 80 * 123;
    pc::outp(0x3D4, 0x0D);
    pc::outp(0x3D5, uint8_t(start));
    pc::outp(0x3D4, 0x0C);
    pc::outp(0x3D5, uint8_t(start >> 8));
    EXPECT_EQ(pc::frame().view_top, 123);
    EXPECT_EQ(pc::bios_displaycombination() != 0, true);  // a VGA
}

}  // namespace
