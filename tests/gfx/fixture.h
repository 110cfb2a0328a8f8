#pragma once
// A freshly booted PC in VGA mode with palette 0, on the headless host's virtual clock.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/video.h"
#include "host/headless/headless_host.h"
#include "pc/display.h"
#include "pc/machine.h"
#include "support/screen_text.h"
#include "support/vga_screen.h"

using testsupport::snapshot;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::boot_vga(host); }
    void TearDown() override { pc::set_host(nullptr); }

    // Every pixel of the box x1..x2, y1..y2 has colour c.
    static bool box_is(int x1, int y1, int x2, int y2, int c) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (testsupport::pixel(x, y) != c) return false;
        return true;
    }
    static int count_colour(int c) {
        int n = 0;
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 640; ++x) n += testsupport::pixel(x, y) == c;
        return n;
    }

    host::HeadlessHost host;
};
