/*
 * Plays a loud square wave with three panels selected in turn and watches, pump by pump, whether
 * the spectrum's peaks or the scope's trace react.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "driver/driver.h"
#include "gfx/scope.h"
#include "gfx/state.h"
#include "model/app.h"
#include "model/engine.h"
#include "pc/machine.h"
#include "sound/mixer.h"
#include "sound/scopeview.h"
#include "support/mixer_rig.h"

namespace {

using testsupport::MixerRig;

// Playing feeds the panel that shows: the spectrum's peaks, or the scope's gfx.trace.
TEST(PumpViews, PlayingUpdatesTheShownPanelOnly) {
    struct Case {
        int16_t panel;
        bool peaks, trace;
    } cases[] = {{7, true, false}, {6, false, true}, {1, false, false}};
    for (const Case& c : cases) {
        MixerRig m;
        std::vector<uint8_t> wave(20000);
        for (size_t i = 0; i < wave.size(); ++i) wave[i] = i % 4 < 2 ? 0xFE : 0x00;
        m.sample(wave);
        app.SelectedPanel = c.panel;
        std::memset(zstate.zpeaks, 0, sizeof zstate.zpeaks);
        scopeclear();
        ASSERT_TRUE(playstart(0));
        uint8_t best = 0;
        bool traced = false;
        for (int ms = 0; ms < 1000 && engine.sndactive; ++ms) {
            mixpump();
            // The running maximum keeps a peak seen after one pump even if a later pump leaves a
            // lower value.
            best = std::max(best, zstate.zpeaks[5]);
            // Silence is drawn as 0x80 / 4 = 32, so a column holding something else shows that the
            // scope read the wave.
            traced = traced || std::any_of(gfx.trace.scopehistory, gfx.trace.scopehistory + kScopeColumns,
                                           [](uint8_t v) { return v != 32; });
            pc::wait_step();
        }
        EXPECT_EQ(best == 254, c.peaks) << c.panel;
        EXPECT_EQ(traced, c.trace) << c.panel;
        soundstop(0);
    }
    // The selected panel is global state, so it is left on one that feeds neither view.
    app.SelectedPanel = 1;
}

}  // namespace
