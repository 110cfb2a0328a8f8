// Sound files in the running program: a WAV on the command line, a FLAC loaded by its typed
// name, and SaveC writing an 8-bit mono WAV over the file it came from.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstring>
#include <vector>

#include "support/screen_text.h"
#include "support/script_run.h"

namespace {

using testsupport::image_shows;
using testsupport::run_script;
using testsupport::shot;
using testsupport::TempDir;

struct Sound {
    int format = 0, channels = 0, rate = 0;
    std::vector<uint8_t> bytes;  // 8-bit files only
};

void makesound(const std::string& file, int format, int channels, int rate, const std::vector<short>& samples) {
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    info.samplerate = rate, info.channels = channels, info.format = format;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(sf, nullptr);
    EXPECT_EQ(sf_write_short(sf, samples.data(), sf_count_t(samples.size())), sf_count_t(samples.size()));
    sf_close(sf);
}

Sound readsound(const std::string& file) {
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    Sound s;
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) return s;
    s.format = info.format, s.channels = info.channels, s.rate = info.samplerate;
    if ((info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_U8) {
        s.bytes.resize(size_t(info.frames));
        sf_read_raw(sf, s.bytes.data(), info.frames);
    }
    sf_close(sf);
    return s;
}

TEST(SoundFiles, SaveCWritesTheStereoWavItLoadedAsEightBitMono) {
    TempDir dir;
    std::vector<short> samples;
    std::vector<uint8_t> want;
    for (int i = 0; i < 3000; ++i) {
        short v = short((i % 100) * 512 - 25600);  // -50..48 in 8-bit steps, the same on both sides
        samples.push_back(v), samples.push_back(v);
        want.push_back(uint8_t(128 + v / 256));
    }
    makesound(dir.file("stereo.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, samples);
    // "s" is SaveC; the file exists, so it asks first.
    auto r = run_script(dir, "key 115\nshot asked.png\ntype y\nwait 100\n", {"/T", "stereo.wav"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(image_shows(shot(dir, "asked.png"), "Overwrite existing file?"));
    Sound saved = readsound(dir.file("stereo.wav"));
    EXPECT_EQ(saved.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    EXPECT_EQ(saved.channels, 1);
    EXPECT_EQ(saved.rate, 44100) << "the rate of the sample in the active window";
    EXPECT_EQ(saved.bytes, want);
}

TEST(SoundFiles, NameLdLoadsAFlacIntoTheLowerWindow) {
    TempDir dir;
    makesound(dir.file("tone.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 22050, std::vector<short>(5000, 8192));
    // "l" is NameLd.
    auto r = run_script(dir, "key 108\ntype tone.flac\nkey 13\nwait 200\nshot loaded.png\n", {"/T"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    auto screen = shot(dir, "loaded.png");
    EXPECT_TRUE(image_shows(screen, "tone.flac"));
    EXPECT_FALSE(image_shows(screen, "File not found"));
}

}  // namespace
