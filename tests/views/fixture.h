#pragma once
// A booted PC in VGA mode with palette 0 and the sample store started in a temporary home
// directory, which is also the current directory while the test runs.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "edit/mix.h"
#include "files/diskbox.h"
#include "gfx/attributes.h"
#include "gfx/state.h"
#include "gfx/text.h"
#include "gfx/video.h"
#include "model/app.h"
#include "pc/display.h"
#include "pc/dos.h"
#include "sound/mixer.h"
#include "store/state.h"
#include "support/screen_text.h"
#include "support/store_fixture.h"
#include "support/vga_screen.h"

using testsupport::snapshot;

class ViewTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        cwd = pc::dos_getcwd();
        ASSERT_EQ(pc::dos_chdir(home.path()), 0);
        testsupport::start_vga();
        start();
        ASSERT_TRUE(smpclip());
        app.InfoDirty = app.WindowDirty = app.PanelDirty = app.ListsDirty = 0;
        // Keep the pointer away from the windows so that no mark hides it.
        gfx.video.pointerx = 600;
        gfx.video.pointery = 700;
    }
    void TearDown() override {
        pc::dos_chdir(cwd);
        StoreTest::TearDown();
    }

    // A sample holding exactly these bytes, shown in window w from position 0 with zoom.
    int shown(int w, const std::vector<uint8_t>& bytes, int16_t zoom) {
        int s = sample(int32_t(bytes.size()));
        for (size_t i = 0; i < bytes.size(); ++i) {
            int32_t remaining;
            *chunkaccess(1, s, int32_t(i), &remaining, Access::Write) = bytes[i];
        }
        store.SampleTable[s].Zoom = zoom;
        store.SampleTable[s].Name = store.SampleTable[s].FileName = "S" + std::to_string(s);
        app.WindowSample[w] = int16_t(s);
        return s;
    }
    // Lines y1..y2 of column x that have colour c.
    static std::vector<int> lines_of(int x, int c, int y1, int y2) {
        std::vector<int> ys;
        for (int y = y1; y <= y2; ++y)
            if (testsupport::pixel(x, y) == c) ys.push_back(y);
        return ys;
    }

    std::string cwd;
};
