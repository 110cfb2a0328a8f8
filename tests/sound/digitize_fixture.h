#pragma once
// The SoundBlaster on the headless clock with its input taken from a WAV file, as the headless
// host's --audio-in gives it; the sample store, the driver and a VGA screen for the status line.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "driver/state.h"
#include "gfx/video.h"
#include "host/headless/headless_audio.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "model/app.h"
#include "model/config.h"
#include "model/engine.h"
#include "pc/card.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/xms.h"
#include "sound/digitizer.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"
#include "support/program_state.h"
#include "support/run_program.h"
#include "support/sample_bytes.h"
#include "support/screen_text.h"
#include "support/vga_screen.h"

class DigitizeTest : public ::testing::Test {
protected:
    static constexpr int kRate = 10000;  // time constant 156: exactly 10,000 bytes a second

    void SetUp() override {
        testsupport::resetprogramstate();
        // Enter now and then, so that a message box the test brings up is answered.
        std::string answers;
        for (int i = 0; i < 100; ++i) answers += "wait 100\nkey 13\n";
        std::vector<host::ScriptStep> steps;
        std::string error;
        ASSERT_TRUE(host::parse_script(answers, steps, error)) << error;
        host.set_script(std::move(steps));
        pc::set_host(&host);
        pc::boot();
        audio = std::make_unique<host::HeadlessAudio>();
        pc::set_audio(audio.get());
        pc::insert_card(pc::CardKind::SoundBlaster);
        resetdriver();
        ASSERT_TRUE(allocdmabuffer());
        pc::dos_set_free_bytes(1ll << 30);
        pc::xms_set_free_bytes(0);  // chunks on the swap file (and EMS), as the tests of them expect
        config.Homedir = home.path() + "/";
        store.SampleTable[kNoSample].AreaStart = -1;
        store.SampleTable[kNoSample].Alias = -1;
        app.ActiveWindow = 0;
        ASSERT_EQ(vminit(false), VmStart::Ready);
        ASSERT_TRUE(smpclip());
        testsupport::start_vga();
        app.WindowDirty = 0;
        app.Samplerate = kRate;
        config.minrecrate = 4000;
        config.maxrecrate = 13000;
        config.minplayrate = 4000;
        config.maxplayrate = 23000;
        ASSERT_EQ(zinit(3, 0x220, 7), CardStart::Ready);
    }
    void TearDown() override {
        soundstop(0);
        zexit();
        vmdone();
        pc::dos_set_free_bytes(-1);
        pc::xms_set_free_bytes(-1);
        pc::insert_card(pc::CardKind::None);
        pc::set_audio(nullptr);
        pc::set_host(nullptr);
    }

    // The input signal: 8-bit mono PCM at the card's rate.
    void input(const std::vector<uint8_t>& bytes, int rate = kRate) {
        auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
        auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
        std::string wav = "RIFF" + le32(uint32_t(36 + bytes.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                          le32(uint32_t(rate)) + le32(uint32_t(rate)) + le16(1) + le16(8) + "data" +
                          le32(uint32_t(bytes.size())) + std::string(bytes.begin(), bytes.end());
        home.write("in.wav", wav);
        ASSERT_TRUE(audio->open_in(home.file("in.wav"))) << audio->error();
        signal = bytes;
    }
    // What the input gave at index i (silence after its end).
    uint8_t signal_at(size_t i) const { return i < signal.size() ? signal[i] : 0x80; }

    // A sample of these bytes in window w (which becomes the active one).
    int shown(int w, const std::vector<uint8_t>& bytes) {
        int s = smpnew();
        testsupport::put_sample_bytes(s, bytes);
        smpview(s);
        app.WindowSample[w] = int16_t(s);
        app.ActiveWindow = int16_t(w);
        return s;
    }
    static std::vector<uint8_t> contents(int s) {
        std::vector<uint8_t> bytes(size_t(store.SampleTable[s].Size));
        for (int32_t at = 0; at < store.SampleTable[s].Size;) {
            int32_t remaining;
            const uint8_t* p = chunkaccess(1, s, at, &remaining);
            int32_t n = remaining < store.SampleTable[s].Size - at ? remaining : store.SampleTable[s].Size - at;
            std::memcpy(bytes.data() + at, p, size_t(n));
            at += n;
        }
        return bytes;
    }

    // The background pump and a millisecond of time.
    void pump_ms(int ms) {
        for (int i = 0; i < ms && engine.sndactive; ++i) {
            mixpump();
            pc::wait_step();
        }
    }
    // The status line's 31 cells.
    static std::string status_line() { return testsupport::screen_text(46, 58, 31); }

    host::HeadlessHost host;
    std::unique_ptr<host::HeadlessAudio> audio;
    testsupport::TempDir home;
    std::vector<uint8_t> signal;
};
