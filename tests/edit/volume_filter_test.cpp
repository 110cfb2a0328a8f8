// The engine with the volume, centring and filter effects, each against a plain model.
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>

#include "edit/history.h"
#include "edit/widewords.h"
#include "effects_fixture.h"
#include "model/app.h"
#include "model/commands.h"
#include "store/state.h"

namespace {

using Model = std::function<void(Bytes&, int32_t start, int32_t end)>;

int scaled(int x, int percent) { return clampbyte((x - 128) * percent / 100 + 128); }

void setvolume(Bytes& m, int32_t s, int32_t e, int percent) {
    for (size_t i = size_t(s); i <= size_t(e); ++i) m[i] = uint8_t(scaled(m[i], percent));
}
void slide(Bytes& m, int32_t s, int32_t e, int32_t volume, int32_t step) {
    for (size_t i = size_t(s); i <= size_t(e); ++i, volume += step) m[i] = uint8_t(scaled(m[i], volume >> 16));
}
void movecenter(Bytes& m, int32_t s, int32_t e, int a) {
    for (size_t i = size_t(s); i <= size_t(e); ++i) m[i] = uint8_t(clampbyte(m[i] + a));
}

struct Case {
    const char* name;
    int16_t id;
    std::vector<int32_t> numbers;
    Model model;
    int32_t pastend = 1;  // bytes past the last one that a range without an area reaches
};

const Case kCases[] = {
    {"AmigaPc",
     kCmdAmigaPc,
     {},
     [](Bytes& m, int32_t s, int32_t e) {
         for (size_t i = size_t(s); i <= size_t(e); ++i) m[i] = uint8_t((m[i] + 128) % 256);
     }},
    {"BoostHigh",
     kCmdBoostHigh,
     {},
     [](Bytes& m, int32_t s, int32_t e) {
         int p1 = 0, p2 = 0;
         for (size_t i = size_t(s); i <= size_t(e); ++i) {
             int v = m[i] - 128;
             m[i] = uint8_t(clampbyte(v - p1 + p2 + 128));
             p2 = p1, p1 = v;
         }
     }},
    {"HighPass",
     kCmdHighPass,
     {},
     [](Bytes& m, int32_t s, int32_t e) {
         int p1 = 0, p2 = 0;
         for (size_t i = size_t(s); i <= size_t(e); ++i) {
             int v = m[i] - 128;
             m[i] = uint8_t(clampbyte(v - 2 * p1 + p2 + 128));
             p2 = p1, p1 = v;
         }
     }},
    {"LowPass",
     kCmdLowPass,
     {},
     [](Bytes& m, int32_t s, int32_t e) {
         int prev = 128;
         for (size_t i = size_t(s); i <= size_t(e); ++i) {
             int x = m[i];
             m[i] = uint8_t((x + prev) / 2);
             prev = x;
         }
     }},
    {"SetVolume", kCmdSetVolume, {173}, [](Bytes& m, int32_t s, int32_t e) { setvolume(m, s, e, 173); }},
    {"SlideVolume",
     kCmdSlideVolume,
     {20, 230},
     [](Bytes& m, int32_t s, int32_t e) { slide(m, s, e, 20 * 65536, (230 - 20) * 65536 / (e - s)); }},
    {"SlideDown",
     kCmdSlideVolume,
     {250, 0},
     [](Bytes& m, int32_t s, int32_t e) { slide(m, s, e, 250 * 65536, -250 * 65536 / (e - s)); }},
    {"SmoothEnds",
     kCmdSmoothEnds,
     {},
     [](Bytes& m, int32_t s, int32_t e) {
         slide(m, s, std::min(e, s + 100), 0, 65536);
         int32_t f = std::max(s, e - 100);
         slide(m, f, e, 100 * 65536, -65536);
     }},
    {"MaximizeVol",
     kCmdMaximizeVolume,
     {},
     [](Bytes& m, int32_t s, int32_t e) {
         int hi = 0, lo = 0;
         for (size_t i = size_t(s); i <= size_t(e); ++i) hi = std::max(hi, m[i] - 128), lo = std::min(lo, m[i] - 128);
         setvolume(m, s, e, std::min(12800 / std::max(hi, -lo), 250));
     }},
    {"MoveCenter", kCmdMoveCenter, {-37}, [](Bytes& m, int32_t s, int32_t e) { movecenter(m, s, e, -37); }},
    {"AutoCenter",
     kCmdAutoCenter,
     {},
     [](Bytes& m, int32_t s, int32_t e) {
         long long sum = 0;
         for (size_t i = size_t(s); i <= size_t(e); ++i) sum += m[i];
         movecenter(m, s, e, int(128 - sum / (e - s + 1)));
     },
     0},
    {"DigFix",
     kCmdDigFix,
     {},
     [](Bytes& m, int32_t s, int32_t e) {
         int prev = 128, flag = 0;
         for (size_t i = size_t(s) + 1; i <= size_t(e); ++i) {
             int x = m[i];
             if (x == 255 && prev < 128) {
                 if (!flag) m[i - 1] = 0, flag = 1;
                 m[i] = 0;
             } else {
                 if (flag) m[i] = 0, flag = 0;
                 prev = x;
             }
         }
     }},
};

// Noise with runs of 255 after low bytes, for SB/digfix, and a quiet stretch for the maximum.
Bytes testbytes() {
    Bytes b = noise(kLong);
    for (int32_t at = 500; at + 8 < kLong; at += 997) {
        b[size_t(at)] = 20;
        std::fill(b.begin() + at + 1, b.begin() + at + 1 + at % 5, 255);
    }
    for (uint8_t& x : b) x = uint8_t(128 + (x - 128) / 3);
    return b;
}

// Each case with the CPU's words and with the walks' own loops, which other CPUs run.
class EffectModels : public EffectsTest, public testing::WithParamInterface<std::tuple<Case, bool>> {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        allowwidewords(std::get<1>(GetParam()));
    }
    void TearDown() override {
        allowwidewords(true);
        EffectsTest::TearDown();
    }
    const Case& c = std::get<0>(GetParam());
};

TEST_P(EffectModels, AreaAcrossChunks) {
    Bytes b = testbytes();
    const int32_t s = 16000, e = 2 * 16384 + 900;
    int smp = load(b, s, e);
    run(c.id, c.numbers);
    Bytes m = b;
    c.model(m, s, e);
    EXPECT_EQ(bytesof(smp), m);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0];
    EXPECT_EQ(store.SampleTable[smp].Size, kLong);
}

TEST_P(EffectModels, WholeSampleReachesSize) {
    Bytes b = testbytes();
    int smp = load(b);
    run(c.id, c.numbers);
    Bytes m = withtail(b);
    c.model(m, 0, kLong - 1 + c.pastend);
    EXPECT_EQ(bytesof(smp, kLong + 1), m);
}

TEST_P(EffectModels, RandomAreas) {
    for (auto [s, e] : randomareas(11, 2)) {
        Bytes b = testbytes();
        int smp = load(b, s, e);
        run(c.id, c.numbers);
        Bytes m = b;
        c.model(m, s, e);
        EXPECT_EQ(firstdiff(bytesof(smp), m), -1) << s << ".." << e;
    }
}

TEST_P(EffectModels, SingleByteAreaRefused) {
    Bytes b = testbytes();
    int smp = load(b, 20000, 20000);
    run(c.id, c.numbers);
    EXPECT_EQ(bytesof(smp), b);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back(), "Selected area too small.");
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectModels, testing::Combine(testing::ValuesIn(kCases), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Case, bool>>& i) {
                             return std::string(std::get<0>(i.param).name) + (std::get<1>(i.param) ? "" : "Plain");
                         });

class EngineTest : public EffectsTest {};

TEST_F(EngineTest, SetVolumeEdges) {
    struct {
        int percent, in, out;
    } cases[] = {{250, 200, 255}, {50, 127, 128}, {0, 3, 128}, {0, 250, 128}, {100, 77, 77}, {250, 0, 0}};
    for (auto c : cases) {
        int s = load(Bytes(5, uint8_t(c.in)), 1, 3);
        run(kCmdSetVolume, {c.percent});
        EXPECT_EQ(bytesof(s), (Bytes{uint8_t(c.in), uint8_t(c.out), uint8_t(c.out), uint8_t(c.out), uint8_t(c.in)}))
            << c.percent << "% of " << c.in;
    }
    ASSERT_EQ(dialogs.numberprompts.size(), 6u);
    EXPECT_EQ(dialogs.numberprompts[0].text, "Relative volume (0..250%):");
    EXPECT_EQ(dialogs.numberprompts[0].preset, 100);
    EXPECT_EQ(dialogs.numberprompts[0].hi, 250);
}

TEST_F(EngineTest, CancelledPromptChangesNothing) {
    Bytes b = noise(40000);
    for (int16_t id : std::initializer_list<int16_t>{kCmdSetVolume, kCmdSlideVolume, kCmdMoveCenter}) {
        int s = load(b);
        run(id, {});
        EXPECT_EQ(bytesof(s), b);
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_TRUE(dialogs.progress.empty());
    }
    // Slide vol. cancelled at its second prompt.
    int s = load(b);
    run(kCmdSlideVolume, {50});
    EXPECT_EQ(bytesof(s), b);
    EXPECT_EQ(dialogs.numberprompts.back().text, "Relative volume on block end (0..250%):");
}

TEST_F(EngineTest, AmigaTwiceRestores) {
    Bytes b = noise(kLong);
    int s = load(b);
    run(kCmdAmigaPc);
    EXPECT_NE(bytesof(s), b);
    run(kCmdAmigaPc);
    EXPECT_EQ(bytesof(s), b);
}

TEST_F(EngineTest, DigFixRuns) {
    int s = load({128, 100, 255, 255, 90, 128}, 0, 4);
    run(kCmdDigFix);
    EXPECT_EQ(bytesof(s), (Bytes{128, 0, 0, 0, 0, 128}));
    s = load({255, 255, 130, 100, 255, 128}, 0, 5);
    run(kCmdDigFix);
    EXPECT_EQ(bytesof(s), (Bytes{255, 255, 130, 0, 0, 0}));
}

// A whole sample that ends on a chunk's edge, with a run of 255s at its end: the walk has no
// byte past the end to reach.
TEST_F(EngineTest, DigFixOnAWholeSampleEndingOnAChunkEdge) {
    Bytes b(2 * 16384, 130);
    b[100] = 20, b[101] = 255, b[102] = 255;
    b[b.size() - 3] = 10, b[b.size() - 2] = 255, b[b.size() - 1] = 255;
    int s = load(b);
    run(kCmdDigFix);
    Bytes m = b;
    for (size_t i : {size_t(100), size_t(101), size_t(102), size_t(103), b.size() - 3, b.size() - 2, b.size() - 1})
        m[i] = 0;
    EXPECT_EQ(firstdiff(bytesof(s), m), -1);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0];
}

TEST_F(EngineTest, SlideFromNothingToFull) {
    int s = load(Bytes(101, 200), 0, 100);
    run(kCmdSlideVolume, {0, 100});
    Bytes b = bytesof(s);
    EXPECT_EQ(b[0], 128);
    EXPECT_EQ(b[100], 200);
    EXPECT_EQ(b[50], 128 + 72 * 50 / 100);
}

TEST_F(EngineTest, SmoothShortRangeFadesBothWays) {
    int s = load(Bytes(41, 228), 0, 40);
    run(kCmdSmoothEnds);
    Bytes b = bytesof(s);
    EXPECT_EQ(b[0], 128);
    // In at 1% per byte from the start, out at 1% per byte towards the end.
    EXPECT_EQ(b[20], 128 + 20 * 80 / 100);
    EXPECT_EQ(b[40], 128 + 40 * 60 / 100);
    EXPECT_EQ(dialogs.progress.size(), 2u);
}

TEST_F(EngineTest, AutoCenterAverage138) {
    int s = load(Bytes(40000, 138), 0, 39999);
    run(kCmdAutoCenter);
    EXPECT_EQ(bytesof(s), Bytes(40000, 128));
}

TEST_F(EngineTest, AutoCenterTakesTheMeanOfTheRangesOwnBytes) {
    struct {
        Bytes in;
        int32_t area_start, area_end;
        Bytes out;
    } cases[] = {
        {{148, 148, 148, 148}, -1, -1, {128, 128, 128, 128}},
        {{0, 150, 150, 150, 0}, 1, 3, {0, 128, 128, 128, 0}},
        {{100, 110, 120, 200}, 0, 2, {118, 128, 138, 200}},
    };
    for (auto& c : cases) {
        int s = load(c.in, c.area_start, c.area_end);
        run(kCmdAutoCenter);
        EXPECT_EQ(bytesof(s, int32_t(c.in.size()) + 1), withtail(c.out)) << c.in.size() << " from " << c.area_start;
    }
}

TEST_F(EngineTest, MaximizeUsesTwiceForPeak64) {
    Bytes b(30000, 128);
    b[100] = 128 + 32;
    b[20000] = 128 - 64;
    b[25000] = 128 - 10;
    int s = load(b);
    run(kCmdMaximizeVolume);
    Bytes out = bytesof(s);
    EXPECT_EQ(out[100], 128 + 64);
    EXPECT_EQ(out[20000], 0);
    EXPECT_EQ(out[25000], 128 - 20);
}

// The peak counts wherever it lies, above or below the centre: inside a run's blocks, at a
// run's start and among the bytes after its last block, in either window of the range.
TEST_F(EngineTest, MaximizeFindsThePeakOnEitherSideAnywhere) {
    constexpr int32_t kSize = 39992;  // the range's last run ends 9 bytes after a block of 16
    for (int32_t at : {0, 5, 100, 16383, 16384 + 7, 32767, kSize - 3, kSize - 1}) {
        for (int peak : {64, -64}) {
            SCOPED_TRACE(at);
            SCOPED_TRACE(peak);
            Bytes b(size_t(kSize), 128);
            for (size_t i = 0; i < b.size(); i += 2) b[i] = 128 + 10, b[i + 1] = 128 - 10;
            b[size_t(at)] = uint8_t(128 + peak);
            int s = load(b);
            run(kCmdMaximizeVolume);
            const Bytes out = bytesof(s);
            const size_t other = at == 1 ? 2 : 1;
            EXPECT_EQ(out[other], 128 - 20) << "at twice the volume";
        }
    }
}

TEST_F(EngineTest, MaximizeOnSilenceLeavesItAlone) {
    int s = load(Bytes(20000, 128));
    run(kCmdMaximizeVolume);
    EXPECT_EQ(bytesof(s), Bytes(20000, 128));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(EngineTest, MoveCenterSaturates) {
    int s = load({200, 10, 128}, 0, 2);
    run(kCmdMoveCenter, {128});
    EXPECT_EQ(bytesof(s), (Bytes{255, 138, 255}));
}

TEST_F(EngineTest, EmptySampleRefused) {
    int s = load({});
    run(kCmdSetVolume, {50});
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Selected area too small."});
    EXPECT_EQ(store.SampleTable[s].Size, 0);
}

TEST_F(EngineTest, ProgressRedrawAndTrim) {
    int s = load(Bytes(3 * 16384, 140));
    app.WindowSample[0] = int16_t(s);
    run(kCmdAmigaPc);
    // Runs 0..16383, 16384..32767, 32768..49151 and the byte at Size.
    EXPECT_EQ(dialogs.progress,
              (std::vector<std::string>{"Processing...\n0% done", "Processing...\n34% done", "Processing...\n67% done",
                                        "Processing...\n100% done", "Optimizing virtual memory..."}));
    EXPECT_EQ(app.WindowDirty, 6);
    EXPECT_EQ(app.InfoDirty, 1);
    EXPECT_EQ(dialogs.closes, 1);
    EXPECT_EQ(chainlength(s), 3);  // the chunk grown for the byte at Size is given back
}

TEST_F(EngineTest, TwoPassProgress) {
    load(Bytes(20000, 140));
    run(kCmdAutoCenter);
    EXPECT_EQ(dialogs.progress, (std::vector<std::string>{"Processing...\n0% done", "Processing...\n41% done",
                                                          "Processing...\n50% done", "Processing...\n91% done"}));
}

TEST_F(EngineTest, EscapeKeepsWhatWasDone) {
    Bytes b(3 * 16384, 100);
    int s = load(b);
    dialogs.escapeat = 2;
    run(kCmdAmigaPc);
    Bytes out = bytesof(s);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 16384), Bytes(16384, 228));
    EXPECT_EQ(Bytes(out.begin() + 16384, out.end()), Bytes(2 * 16384, 100));
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Operation aborted.\nSample may be partially corrupted"});
    EXPECT_EQ(dialogs.closes, 1);
}

TEST_F(EngineTest, EscapeInFirstPassSkipsTheSecond) {
    Bytes b = noise(40000);
    int s = load(b);
    dialogs.escapeat = 2;
    run(kCmdMaximizeVolume);
    EXPECT_EQ(bytesof(s), b);
    EXPECT_EQ(dialogs.progress.size(), 2u);
}

TEST_F(EngineTest, OtherKeysAreIgnored) {
    int s = load(Bytes(20000, 100));
    pc::bios_stuffkey(0x1E61);  // 'a'
    run(kCmdAmigaPc);
    EXPECT_EQ(bytesof(s), Bytes(20000, 228));
    EXPECT_FALSE(pc::bios_keyready());
}

// The walk of the whole sample reaches the byte at Size, which needs a chunk of its own, and
// there is none to have: every byte of the sample is done, so the effect is complete. It used
// to say that the sample may be partially corrupted.
TEST_F(EngineTest, OutOfMemoryOnlyPastTheEndCompletesTheEffect) {
    int s = load(Bytes(2 * 16384, 100));
    pc::dos_set_free_bytes(0);
    run(kCmdAmigaPc);
    EXPECT_EQ(bytesof(s), Bytes(2 * 16384, 228));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(store.SampleTable[s].Size, 2 * 16384);
    EXPECT_TRUE(store.SampleTable[s].Modified);
}

// Opened as a change, the effect shares the sample's chunks with the undo history, so each
// chunk it writes needs a copy first: with room for none of them the sample is left as it
// was, with room for one it stops part way; the message says which.
TEST_F(EngineTest, OutOfMemoryWordsSayWhatHappenedToTheSample) {
    struct Room {
        long long free;  // the disk's free bytes once the change is open
        int changedchunks;
        const char* message;
    } cases[] = {
        {0, 0, "Out of memory! Operation aborted.\nThe sample is unchanged."},
        {kMinSwapFree + 1, 1, "Out of memory! Operation aborted.\nSample may be partially corrupted!"},
    };
    for (const Room& c : cases) {
        SCOPED_TRACE(c.changedchunks);
        dialogs.reset();
        historyclear();
        pc::dos_set_free_bytes(kPlentyFree);
        int s = load(Bytes(3 * kChunkBytes, 100));
        store.SampleTable[s].Modified = false;
        changebegin(s, 0, kToEnd, "Amiga<->PC");
        pc::dos_set_free_bytes(c.free);
        vmfreespace();  // the store's figure is the disk's now, whenever it last asked
        run(kCmdAmigaPc);
        changeend();
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message});
        Bytes want(3 * kChunkBytes, 100);
        std::fill(want.begin(), want.begin() + c.changedchunks * kChunkBytes, 228);
        EXPECT_EQ(firstdiff(bytesof(s), want), -1);
        EXPECT_EQ(store.SampleTable[s].Modified, c.changedchunks > 0);
        smpremove(s);
    }
}

TEST_F(EngineTest, IdsOutsideTheEffects) {
    EXPECT_EQ(effectcommand(kCmdFirstEffect - 1), -1);
    EXPECT_EQ(effectcommand(kCmdLastEffect + 1), -1);
    EXPECT_EQ(effectcommand(kCmdMix), -1);
    load(Bytes(100, 100));
    constexpr int16_t kNoSuchEffect = 1008;  // within the effects' range, carried by no button
    run(kNoSuchEffect);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Command not implemented.\n"});
}

}  // namespace
