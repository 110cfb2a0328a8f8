// Sound files in the running program: a WAV on the command line, a FLAC loaded by its typed
// name, and SaveC writing an 8-bit mono WAV over the file it came from.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstring>
#include <vector>

#include "e2e/flow.h"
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
    EXPECT_EQ(saved.rate, 44100) << "the sample's own rate";
    EXPECT_EQ(saved.bytes, want);
}

// A file keeps its own rate when saved, whichever window is active: once "[" left the current
// rate at the lower window's, and SaveC and SAVE wrote that into the upper one's file.
TEST(SoundFiles, EverySaveWritesTheSavedSamplesOwnRate) {
    // SaveC writes over the file the sample came from, and SAVE the file of the sample's name,
    // which is that file too: both ask first.
    const std::string savec = flow::key('s') + "wait 100\ntype y\n";
    struct Case {
        std::string name, script, file;
        int rate;
        size_t bytes;
    } cases[] = {
        {"[ then SaveC", flow::key('[') + savec, "lo.wav", 22050, 2000},
        {"[ and ] then SaveC", flow::key('[') + flow::key(']') + savec, "hi.wav", 44100, 3000},
        {"SAVE of the upper window's sample", flow::memoryrow(2) + flow::click(60, 92) + "wait 100\ntype y\n", "lo.wav",
         22050, 2000},
    };
    for (const Case& c : cases) {
        TempDir dir;
        makesound(dir.file("hi.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, std::vector<short>(3000, 8192));
        makesound(dir.file("lo.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, std::vector<short>(2000, -8192));
        // The first file goes to the lower window, the second to the upper.
        auto r = run_script(dir, c.script + "wait 200\n", {"/T", "hi.wav", "lo.wav"});
        EXPECT_EQ(r.exit_code, 0) << c.name << ": " << r.output;
        Sound saved = readsound(dir.file(c.file));
        EXPECT_EQ(saved.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8) << c.name << ": written as 8-bit";
        EXPECT_EQ(saved.rate, c.rate) << c.name;
        EXPECT_EQ(saved.bytes.size(), c.bytes) << c.name;
    }
}

// The current rate, shown on the memory panel, is the active window's sample's from the start
// and after every change of window by key, button or click.
TEST(SoundFiles, TheShownRateFollowsTheActiveWindow) {
    struct Step {
        std::string name, script;
        int rate;
    } steps[] = {
        {"start", "", 44100},
        {"[", flow::key('['), 22050},
        {"]", flow::key(']'), 44100},
        {"click in the upper window", "mouse 300 100 1\nmouse 300 100 0\n", 22050},
        {"Lower:", flow::button(kCmdLower), 44100},
    };
    TempDir dir;
    makesound(dir.file("hi.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, std::vector<short>(3000, 8192));
    makesound(dir.file("lo.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, std::vector<short>(2000, -8192));
    std::string script;
    for (const Step& s : steps) script += s.script + "wait 100\nshot " + std::to_string(&s - steps) + ".png\n";
    auto r = run_script(dir, script, {"/T", "hi.wav", "lo.wav"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    for (const Step& s : steps) {
        std::string shown = testsupport::image_text(shot(dir, std::to_string(&s - steps) + ".png"), 53, 51, 20);
        EXPECT_EQ(shown, "Samplerate: " + std::to_string(s.rate) + " Hz") << s.name;
    }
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
