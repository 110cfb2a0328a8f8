#include "host/headless/headless_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "driver/driver.h"
#include "pc/machine.h"
#include "support/run_program.h"
#include "support/sound_rig.h"

namespace {

using testsupport::SoundRig;
using testsupport::TempDir;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += char(v >> (8 * i));
    return s;
}

std::string wav8(const std::string& data, uint32_t rate) {
    return "RIFF" + le(36 + uint32_t(data.size()), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(rate, 4) +
           le(rate, 4) + le(1, 2) + le(8, 2) + "data" + le(uint32_t(data.size()), 4) + data;
}

// The Covox at exactly 10,000 bytes a second, with the headless taps attached.
class HeadlessAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc::set_audio(&audio);
        ASSERT_EQ(zinit(4, 0x220, 7), CardStart::Ready);
        zstate.zrate = 10000;
    }
    void TearDown() override { pc::set_audio(nullptr); }

    SoundRig rig{pc::CardKind::Covox};
    TempDir dir;
    host::HeadlessAudio audio;
};

TEST_F(HeadlessAudioTest, TapHoldsEveryByteTheCardTook) {
    ASSERT_TRUE(audio.open_tap(dir.file("tap.raw")));
    for (int i = 0; i < kDmaBufferBytes; ++i) zstate.zbuffer[i] = uint8_t(i * 3);
    zsoundon(Direction::Playback);
    rig.run_ms(2000);  // 20,000 bytes: once round the ring and on
    zsoundoff();
    audio.close();
    std::string tap = slurp(dir.file("tap.raw"));
    ASSERT_EQ(tap.size(), 20000u);
    for (size_t i = 0; i < tap.size(); ++i) ASSERT_EQ(uint8_t(tap[i]), uint8_t((i % 16384) * 3)) << i;
}

TEST_F(HeadlessAudioTest, SpeakerWavIsSixteenBitAt44100) {
    ASSERT_TRUE(audio.open_out(dir.file("out.wav")));
    for (int i = 0; i < kDmaBufferBytes; ++i) zstate.zbuffer[i] = i % 20 < 10 ? 0xC0 : 0x40;
    rig.run_ms(500);  // half a second of silence before the sound
    zsoundon(Direction::Playback);
    rig.run_ms(1000);
    zsoundoff();
    audio.close();
    std::string wav = slurp(dir.file("out.wav"));
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(22, 2), le(1, 2));      // mono
    EXPECT_EQ(wav.substr(24, 4), le(44100, 4));  // rate
    EXPECT_EQ(wav.substr(34, 2), le(16, 2));     // bits
    size_t samples = (wav.size() - 44) / 2;
    EXPECT_NEAR(double(samples), 1.5 * 44100, 200);
    auto at = [&](size_t i) { return int16_t(uint8_t(wav[44 + 2 * i]) | uint8_t(wav[45 + 2 * i]) << 8); };
    EXPECT_EQ(at(1000), 0);  // the quiet start
    int loud = 0;
    for (size_t i = 44100; i < 66150; ++i) loud += std::abs(at(i)) > 8000;
    EXPECT_GT(loud, 15000);
}

// The speaker WAV follows the card's sound without a jump wherever its bytes are handed to
// the resampler: a tone at rates that are no whole fraction of 44,100 Hz (the SoundBlaster's
// nearest to 22,050, and the Covox's) stays on its ideal curve for two seconds.
TEST_F(HeadlessAudioTest, SpeakerWavStaysInPhaseAtAnyRate) {
    constexpr double kTone = 500, kLevel = 100;
    for (uint32_t rate : {22222u, 21739u, 22096u, 10000u, 22050u}) {
        TempDir out;
        host::HeadlessAudio wav;
        ASSERT_TRUE(wav.open_out(out.file("out.wav")));
        wav.started(rate, 0);
        const size_t bytes = 2 * rate;
        for (size_t i = 0; i < bytes; ++i)
            wav.speaker(uint8_t(std::lround(128 + kLevel * std::sin(2 * M_PI * kTone * double(i) / rate))));
        wav.stopped();
        wav.close();
        std::string file = slurp(out.file("out.wav"));
        size_t samples = (file.size() - 44) / 2;
        size_t length = size_t(uint64_t(bytes) * 44100 / rate);
        ASSERT_GE(samples, length) << rate;
        size_t first = samples - length;  // the silence before the stream
        auto at = [&](size_t i) { return int16_t(uint8_t(file[44 + 2 * i]) | uint8_t(file[45 + 2 * i]) << 8); };
        double worst = 0;
        size_t where = 0;
        // Away from the two ends, where the resampler's filter meets silence.
        for (size_t j = 200; j + 200 < length; ++j) {
            double ideal = kLevel * 256 * std::sin(2 * M_PI * kTone * double(j) / 44100);
            double off = std::fabs(at(first + j) - ideal);
            if (off > worst) worst = off, where = j;
        }
        // Rounding the tone to 8 bits alone is off by up to 128.
        EXPECT_LT(worst, 300) << rate << " Hz, at output sample " << where;
    }
}

TEST_F(HeadlessAudioTest, InputWavIsTheRecordedSignalThenSilence) {
    std::string ramp;
    for (int i = 0; i < 3000; ++i) ramp += char(i % 200);
    dir.write("in.wav", wav8(ramp, 10000));
    ASSERT_TRUE(audio.open_in(dir.file("in.wav")));
    zsoundon(Direction::Record);
    rig.run_ms(500);
    zsoundoff();
    for (int i = 0; i < 3000; ++i) ASSERT_NEAR(zstate.zbuffer[i], i % 200, 2) << i;
    for (int i = 3000; i < 5000; ++i) ASSERT_EQ(zstate.zbuffer[i], 0x80) << i;
}

TEST_F(HeadlessAudioTest, BadInputFileIsRefused) {
    dir.write("bad.wav", "RIFFxxxxWAVEjunk");
    EXPECT_FALSE(audio.open_in(dir.file("bad.wav")));
    EXPECT_FALSE(audio.error().empty());
    EXPECT_FALSE(audio.open_in(dir.file("missing.wav")));
}

TEST(HeadlessAudioRun, SameRunGivesTheSameTap) {
    std::string taps[2];
    for (std::string& tap : taps) {
        SoundRig rig(pc::CardKind::SoundBlaster);
        TempDir dir;
        host::HeadlessAudio audio;
        ASSERT_TRUE(audio.open_tap(dir.file("t")));
        pc::set_audio(&audio);
        ASSERT_EQ(zinit(3, 0x220, 7), CardStart::Ready);
        for (int i = 0; i < kDmaBufferBytes; ++i) zstate.zbuffer[i] = uint8_t(i);
        zstate.zrate = 22050;
        zsoundon(Direction::Playback);
        rig.run_ms(3000);
        zexit();
        audio.close();
        pc::set_audio(nullptr);
        tap = slurp(dir.file("t"));
    }
    EXPECT_GT(taps[0].size(), 60000u);
    EXPECT_EQ(taps[0], taps[1]);
}

TEST(HeadlessAudioRun, ProgramRefusesAnUnwritableTap) {
    TempDir dir;
    testsupport::RunResult r = testsupport::run_program({"--headless", "--card-tap", dir.file("no/such/dir/tap")},
                                                        dir.path());
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.output.find("cannot write"), std::string::npos);
}

}  // namespace
