// The chords against the interpolation models and MIX's internal form, and MIX itself.
#include <algorithm>
#include <cstdio>

#include "edit/mix.h"
#include "edit/mixbytes.h"
#include "effects_fixture.h"
#include "interpolation_model.h"
#include "model/commands.h"
#include "model/config.h"
#include "store/state.h"

namespace {

constexpr int32_t kPeriod[13] = {1712, 1616, 1524, 1440, 1356, 1280, 1208, 1140, 1076, 1016, 960, 907, 856};

class ChordTest : public EffectsTest {
protected:
    // The chord's result, modelled: clipboard = second note, sample averaged with the third,
    // both cut to the third's length and mixed at 50% each.
    static Bytes chordmodel(const Bytes& b, int second, int third) {
        int32_t end = int32_t(b.size());
        Bytes src = withtail(b, 8);
        Bytes clip(size_t(end) + 8, 128), own = src;
        forwardmodel(src, clip, end, kPeriod[second] * end / 1712, ModelStep::ratio(1712, kPeriod[second]), false);
        forwardmodel(src, own, end, kPeriod[third] * end / 1712, ModelStep::ratio(1712, kPeriod[third]), true);
        int32_t size = end * kPeriod[third] / 1712;
        Bytes out(size_t(size), 0);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = uint8_t(std::clamp((own[i] - 128) * 50 / 100 + (clip[i] - 128) * 50 / 100, -128, 127) + 128);
        return out;
    }
};

TEST_F(ChordTest, MajorMinorCustom) {
    struct {
        int16_t id;
        std::vector<int32_t> numbers;
        int second, third;
    } cases[] = {{kCmdMakeMajor, {}, 4, 7},
                 {kCmdMakeMinor, {}, 3, 7},
                 {kCmdMakeCustom, {2, 12}, 2, 12},
                 {kCmdMakeCustom, {12, 5}, 12, 5}};
    for (auto& c : cases) {
        Bytes b = noise(kLong, uint32_t(c.id + c.second));
        int s = load(b);
        store.SampleTable[s].Pos = 77;
        switches.mixvolpaste = 300, switches.mixvolsample = 20;
        run(c.id, c.numbers);
        Bytes m = chordmodel(b, c.second, c.third);
        EXPECT_EQ(store.SampleTable[s].Size, int32_t(m.size())) << c.id;
        EXPECT_EQ(firstdiff(bytesof(s), m), -1) << c.id << " " << c.second << " " << c.third;
        EXPECT_EQ(store.SampleTable[kClipboard].Size, 0);
        EXPECT_EQ(store.SampleTable[s].Pos, 0);
        EXPECT_EQ(switches.mixvolpaste, 300);
        EXPECT_EQ(switches.mixvolsample, 20);
        EXPECT_TRUE(dialogs.questions.empty());
        EXPECT_TRUE(dialogs.messages.empty());
    }
    switches.mixvolpaste = switches.mixvolsample = 100;
    EXPECT_EQ(dialogs.numberprompts[0].text, "First note is C: amount of half notes to add for second harmonic:");
    EXPECT_EQ(dialogs.numberprompts[1].text, "First note is C: amount of half notes to add for third harmonic:");
    EXPECT_EQ(dialogs.numberprompts[1].hi, 12);
}

TEST_F(ChordTest, CustomWithNothingAdded) {
    // Period 1712: the clipboard is a copy of the sample.
    Bytes b{200, 100, 50, 128, 0, 255};
    int s = load(b);
    run(kCmdMakeCustom, {0, 0});
    Bytes m = chordmodel(b, 0, 0);
    EXPECT_EQ(bytesof(s), m);
    EXPECT_EQ(m.size(), 6u);
}

TEST_F(ChordTest, FullClipboardAsksFirst) {
    Bytes b = noise(3000);
    int clip = kClipboard;
    put(clip, 0, {1, 2, 3});
    store.SampleTable[clip].Size = 3;
    int s = load(b);
    run(kCmdMakeMajor, {}, {0});
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Clipboard will be destroyed! Continue?"});
    EXPECT_EQ(bytesof(s), b);
    EXPECT_EQ(store.SampleTable[clip].Size, 3);
    run(kCmdMakeMajor, {}, {1});
    EXPECT_EQ(bytesof(s), chordmodel(b, 4, 7));
    EXPECT_EQ(store.SampleTable[clip].Size, 0);
}

// Esc at a report of the second pass (past 50 %, which the first pass never reaches), found
// from a run to the end: the sample keeps its length, and the clipboard is emptied.
TEST_F(ChordTest, EscapeSkipsTheFinish) {
    auto percent = [](const std::string& report) {
        int p = -1;
        std::sscanf(report.c_str(), "Processing...\n%d%% done", &p);
        return p;
    };
    Bytes b = noise(kLong);
    load(b);
    run(kCmdMakeMajor);
    const auto second = std::find_if(dialogs.progress.begin(), dialogs.progress.end(),
                                     [&](const std::string& report) { return percent(report) > 50; });
    ASSERT_NE(second, dialogs.progress.end());
    const auto at = size_t(second - dialogs.progress.begin());
    dialogs.reset();
    int s = load(b);
    dialogs.escapeat = int(at) + 1;
    run(kCmdMakeMajor);
    ASSERT_GT(dialogs.progress.size(), at);
    EXPECT_GT(percent(dialogs.progress[at]), 50);
    EXPECT_EQ(store.SampleTable[s].Size, kLong);
    EXPECT_NE(bytesof(s), b);
    EXPECT_EQ(store.SampleTable[kClipboard].Size, 0);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Operation aborted.\nSample may be partially corrupted"});
}

class MixTest : public EffectsTest {};

TEST_F(MixTest, AddsAndSaturates) {
    put(kClipboard, 0, {128, 255, 0, 0, 200});
    store.SampleTable[kClipboard].Size = 5;
    int s = load({128, 255, 0, 130, 100, 50, 60});
    store.SampleTable[s].Pos = 1;
    ASSERT_EQ(mix(kCmdMix), 0);
    EXPECT_EQ(bytesof(s), (Bytes{128, 255, 127, 2, 0, 50 + 72, 60}));
    switches.mixvolpaste = 300;
    s = load({128, 255, 128});
    store.SampleTable[s].Pos = 0;
    ASSERT_EQ(mix(kCmdMix), 0);
    EXPECT_EQ(bytesof(s), (Bytes{128, 255, 0}));  // -128 x 300% drives to 0, never 255
    switches.mixvolpaste = 100;
}

TEST_F(MixTest, InternalFormAcrossChunks) {
    Bytes c = noise(kLong, 1), b = noise(kLong + 10, 2);
    put(kClipboard, 0, c);
    store.SampleTable[kClipboard].Size = kLong;
    int s = load(b);
    store.SampleTable[s].Pos = 500;
    switches.mixvolsample = 7;
    ASSERT_EQ(mix(kMixInternal), 0);
    Bytes m = b;
    for (size_t i = 0; i < kLong; ++i) m[i] = uint8_t(std::clamp((b[i] - 128) / 2 + (c[i] - 128) / 2, -128, 127) + 128);
    EXPECT_EQ(bytesof(s), m);
    EXPECT_EQ(switches.mixvolsample, 7);
    EXPECT_EQ(switches.mixvolpaste, 100);
    switches.mixvolsample = 100;
}

// Every pair of bytes, at volumes from none to the Vars panel's most, in a sample that starts
// a byte into a chunk (so that the runs are long and short), in each kind of words the CPU has:
// each byte as the sum of the two swings, each times its volume / 100 truncated, held to a byte.
TEST_F(MixTest, EveryPairOfBytesAtEveryKindOfVolume) {
    Bytes c, b;
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y) c.push_back(uint8_t(x)), b.push_back(uint8_t(y));
    b.insert(b.begin(), 77);
    const std::pair<int16_t, int16_t> volumes[] = {{100, 100}, {0, 999},  {999, 0},   {1, 99},
                                                   {101, 199}, {250, 37}, {999, 999}, {500, 3}};
    const MixWords best = mixwords(MixWords::Avx2);
    for (MixWords words : {MixWords::Plain, MixWords::Sse2, MixWords::Avx2}) {
        if (mixwords(words) != words) continue;  // not on this CPU
        for (const auto& [paste, own] : volumes) {
            SCOPED_TRACE(int(words));
            SCOPED_TRACE(paste);
            SCOPED_TRACE(own);
            put(kClipboard, 0, c);
            store.SampleTable[kClipboard].Size = int32_t(c.size());
            const int s = load(b);
            store.SampleTable[s].Pos = 1;
            switches.mixvolpaste = paste;
            switches.mixvolsample = own;
            ASSERT_EQ(mix(kCmdMix), 0);
            Bytes m = b;
            for (size_t i = 0; i < c.size(); ++i)
                m[i + 1] = uint8_t(std::clamp((b[i + 1] - 128) * own / 100 + (c[i] - 128) * paste / 100, -128, 127) +
                                   128);
            EXPECT_EQ(firstdiff(bytesof(s), m), -1);
        }
    }
    mixwords(best);
    switches.mixvolpaste = switches.mixvolsample = 100;
}

TEST_F(MixTest, NothingToMix) {
    load({1, 2});
    EXPECT_EQ(mix(kCmdMix), -1);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Nothing in clipboard to mix."});
}

}  // namespace
