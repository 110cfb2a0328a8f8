#pragma once
// The SoundBlaster on the headless clock with the sample store, the clipboard and a VGA screen;
// the current directory is the test's own, so bare names in an order string load from it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/smorder.h"
#include "gfx/state.h"
#include "gfx/video.h"
#include "model/app.h"
#include "model/smlist.h"
#include "pc/dos.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/state.h"
#include "support/dialog_script.h"
#include "support/mixer_rig.h"
#include "support/screen_text.h"
#include "support/vga_screen.h"

using Bytes = std::vector<uint8_t>;

class SmOrderTest : public ::testing::Test {
protected:
    // The rig resets the program's records as it starts the store.
    void SetUp() override {
        dialogs.reset();
        ASSERT_EQ(testsupport::start_vga(), 2);
        // Keep the pointer off the lists.
        gfx.video.pointerx = 100;
        gfx.video.pointery = 700;
        ASSERT_TRUE(smpclip());
        cwd = pc::dos_getcwd();
        ASSERT_EQ(pc::dos_chdir(m.home.path()), 0);
    }
    void TearDown() override { pc::dos_chdir(cwd); }

    // A sample of these bytes in memory under this name.
    int named(const std::string& name, const Bytes& bytes) {
        int s = m.sample(bytes);
        store.SampleTable[s].Name = store.SampleTable[s].FileName = name;
        app.WindowSample[0] = kNoSample;
        return s;
    }
    void file(const std::string& name, const Bytes& bytes) const {
        m.home.write(name, std::string(bytes.begin(), bytes.end()));
    }
    void parse(const std::string& text) {
        ASSERT_LT(text.size(), size_t(kSmTextBytes));
        std::strcpy(sm.SmText, text.c_str());
        smparse();
    }
    // The SM order list as (entry, pause) pairs.
    static std::vector<std::pair<int, int>> list() {
        std::vector<std::pair<int, int>> l;
        for (int i = 0; i < sm.SmCount; ++i) l.push_back({sm.SmEntry[i], sm.SmPause[i]});
        return l;
    }
    // Plays the SM string from its start and returns the first n bytes the card took after
    // its opening lead-in of silence.
    Bytes played(size_t n) {
        EXPECT_TRUE(playstart(-1));
        m.pump_until_tap(testsupport::lead() + n);
        const Bytes& tap = m.rig.sink.tap;
        EXPECT_GE(tap.size(), testsupport::lead() + n);
        if (tap.size() < testsupport::lead() + n) return {};
        return Bytes(tap.begin() + long(testsupport::lead()), tap.begin() + long(testsupport::lead()) + long(n));
    }
    // A sample's bytes: a ramp that never touches silence (0x80).
    static Bytes ramp(size_t n, uint8_t low, uint8_t span) {
        Bytes b(n);
        for (size_t i = 0; i < n; ++i) b[i] = uint8_t(low + (i * 7) % span);
        return b;
    }
    static Bytes silence(size_t n) { return Bytes(n, 0x80); }
    static Bytes join(std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    }

    testsupport::MixerRig m;
    std::string cwd;
    const Bytes kick = ramp(3000, 1, 100), snare = ramp(5000, 150, 50);
};
