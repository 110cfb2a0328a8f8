// Echo, BlastEcho, Reverb, Flanging, Robotize and CrossFade against plain models.
#include "edit/programrand.h"
#include "edit/widewords.h"
#include "effects_fixture.h"
#include "interpolation_model.h"
#include "model/commands.h"
#include "store/state.h"

namespace {

class EchoTest : public EffectsTest {
protected:
    // B = d ahead of A, reading back what it wrote.
    static void echomodel(Bytes& m, int32_t start, int32_t last_b, int32_t d, int magnitude) {
        if (m.size() < size_t(last_b) + 1) m.resize(size_t(last_b) + 1, 128);
        for (size_t a = size_t(start), b = a + size_t(d); b <= size_t(last_b); ++a, ++b)
            m[b] = uint8_t(clampbyte((m[a] - 128) * magnitude / 100 + m[b]));
    }
};

TEST_F(EchoTest, OneEchoGrowsTheSample) {
    Bytes b = noise(1000);
    int s = load(b, 0, 999);
    run(kCmdEcho, {1, 60, 100});
    EXPECT_EQ(store.SampleTable[s].Size, 1099);
    Bytes m = b;
    echomodel(m, 0, 1099, 100, 60);
    EXPECT_EQ(bytesof(s, 1100), m);
    EXPECT_EQ(dialogs.numberprompts.size(), 3u);
    EXPECT_EQ(dialogs.numberprompts[0].text, "Number of echoes (0=indefinitely)");
    EXPECT_EQ(dialogs.numberprompts[1].text, "Enter echo magnitude:");
    EXPECT_EQ(dialogs.numberprompts[2].text, "Enter echo difference (bytes):");
    EXPECT_EQ(dialogs.numberprompts[2].preset, 4096);
}

TEST_F(EchoTest, ManyEchoesAcrossChunks) {
    Bytes b = noise(kLong);
    int s = load(b, 3000, 40000);
    run(kCmdEcho, {3, 70, 5000});
    int32_t last = 3 * 5000 + 3000 + 37000;
    EXPECT_EQ(store.SampleTable[s].Size, last);
    Bytes m = b;
    echomodel(m, 3000, last, 5000, 70);
    EXPECT_EQ(firstdiff(bytesof(s, last + 1), m), -1);
}

TEST_F(EchoTest, IndefiniteUpToTheMaximum) {
    Bytes b = noise(20000);
    int s = load(b);
    run(kCmdEcho, {0, 90, 3000, 70000});
    EXPECT_EQ(store.SampleTable[s].Size, 70000);
    Bytes m = b;
    echomodel(m, 0, 70000, 3000, 90);
    EXPECT_EQ(firstdiff(bytesof(s, 70001), m), -1);
    EXPECT_EQ(dialogs.numberprompts.back().text, "Maximum size for the sample (bytes):");
    EXPECT_EQ(dialogs.numberprompts.back().preset, 64000);
}

TEST_F(EchoTest, MaximumTooSmall) {
    Bytes b = noise(70000);
    int s = load(b, 60000, 69000);
    run(kCmdEcho, {0, 50, 5000, 64000});
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"Maximum size of the sample too small for echo to be processed"});
    EXPECT_EQ(bytesof(s), b);
}

TEST_F(EchoTest, NoDifferenceAmplifies) {
    int s = load({128, 138, 100, 250, 0}, 1, 3);
    run(kCmdEcho, {2, 50, 0});
    EXPECT_EQ(bytesof(s), (Bytes{128, 143, 86, 255, 0}));
}

// Differences under and over a block of bytes, where B writes what A reads a little later.
TEST_F(EchoTest, ShortAndLongDifferences) {
    for (int32_t d : {1, 2, 7, 15, 16, 17, 31, 100, 16383, 16385}) {
        Bytes b = noise(kLong, uint32_t(d));
        int s = load(b, 5, kLong - 1 - d);
        run(kCmdEcho, {1, 130, d});
        Bytes m = b;
        echomodel(m, 5, kLong - 1, d, 130);
        EXPECT_EQ(firstdiff(bytesof(s, kLong), m), -1) << d;
    }
}

TEST_F(EchoTest, StaleBytesPastTheEndBecomeSilence) {
    Bytes b = noise(1000);
    int s = load(b, 0, 999);
    put(s, 1000, Bytes(200, 7));  // left behind by an earlier, longer sample
    run(kCmdEcho, {1, 50, 100});
    Bytes m = b;
    echomodel(m, 0, 1099, 100, 50);
    EXPECT_EQ(bytesof(s, 1100), m);
}

TEST_F(EchoTest, OutOfChunksKeepsWhatIsHeld) {
    Bytes b = noise(20000);
    int s = load(b, 0, 19999);
    pc::dos_set_free_bytes(0);  // the sample's two chunks are all there is
    run(kCmdEcho, {5, 50, 10000});
    EXPECT_EQ(store.SampleTable[s].Size, 2 * 16384);
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"Out of memory! Operation aborted.\nSample may be partially corrupted!"});
    Bytes m = b;
    echomodel(m, 0, 2 * 16384 - 1, 10000, 50);
    EXPECT_EQ(firstdiff(bytesof(s), m), -1);
    EXPECT_EQ(chainlength(s), 2);
}

TEST_F(EchoTest, EscapeKeepsTheEnlargedSize) {
    int s = load(noise(1000), 0, 999);
    dialogs.escapeat = 1;
    run(kCmdEcho, {3, 50, 30000});
    EXPECT_EQ(store.SampleTable[s].Size, 90999);
    EXPECT_EQ(chainlength(s), 90999 / 16384 + 1);  // the enlarged Size has its chunks
}

TEST_F(EchoTest, BlastEcho) {
    Bytes b = noise(kLong);
    int s = load(b, 100, kLong - 100);
    run(kCmdBlastEcho);
    // The model walks from the range's start: shift it there.
    Bytes src(b.begin() + 100, b.end()), dst = src;
    forwardmodel(src, dst, kLong - 200, kLong - 200, {1, 510}, true);
    Bytes m = b;
    std::copy(dst.begin(), dst.end(), m.begin() + 100);
    EXPECT_EQ(firstdiff(bytesof(s), m), -1);
}

class ModulationTest : public EffectsTest {
protected:
    static void ringmodel(Bytes& m, int32_t s, int32_t e, int a, int b, int c, bool sweep, uint16_t* phase) {
        uint8_t r[256];
        std::fill(r, r + 256, 128);
        uint8_t at = 0;
        for (size_t i = size_t(s); i <= size_t(e); ++i, ++at) {
            r[at] = m[i];
            int sum = m[i];
            if (sweep) {
                sum += r[phase[2] >> 8] + r[phase[0] >> 8] + r[phase[1] >> 8];
                phase[0] = uint16_t(phase[0] + a), phase[1] = uint16_t(phase[1] + b), phase[2] = uint16_t(phase[2] + c);
            } else {
                sum += r[uint8_t(at + a)] + r[uint8_t(at + b)] + r[uint8_t(at + c)];
            }
            m[i] = uint8_t(clampbyte(sum / 2 - 128));
        }
    }
};

// With the CPU's words and with the plain loop.
TEST_F(ModulationTest, Reverb) {
    for (bool words : {true, false})
        for (int mag : {1, 16, 7}) {
            allowwidewords(words);
            Bytes b = noise(kLong, uint32_t(mag));
            int s = load(b, 10, kLong - 1);
            run(kCmdReverb, {mag});
            Bytes m = b;
            ringmodel(m, 10, kLong - 1, mag, 2 * mag, 3 * mag, false, nullptr);
            EXPECT_EQ(firstdiff(bytesof(s), m), -1) << mag << (words ? " words" : " plain");
        }
    allowwidewords(true);
    // Taps 240, 224 and 208 bytes back with magnitude 16.
    Bytes b(600, 128);
    b[0] = 138;
    int s = load(b, 0, 599);
    run(kCmdReverb, {16});
    Bytes out = bytesof(s);
    EXPECT_EQ(out[0], 128 + 5);
    for (int back : {208, 224, 240}) EXPECT_EQ(out[size_t(back)], 128 + 5) << back;
    EXPECT_EQ(out[241], 128);
    EXPECT_EQ(out[256], 128);
}

TEST_F(ModulationTest, GeneratorFromItsStart) {
    uint32_t saved = RandNext;
    RandNext = 1;
    EXPECT_EQ(programrand(), 16838);
    EXPECT_EQ(programrand(), 5758);
    EXPECT_EQ(programrand(), 10113);
    RandNext = saved;
}

// With the CPU's words and with the plain loop, a sweep slow enough that a word's lanes mostly
// share a delay and one so fast that several wrap round within a word.
TEST_F(ModulationTest, FlangingTakesThreeValues) {
    for (bool words : {true, false})
        for (int mag : {3, 1, 16}) {
            SCOPED_TRACE(words ? "words" : "plain");
            SCOPED_TRACE(mag);
            allowwidewords(words);
            Bytes b = noise(kLong, uint32_t(mag));
            int s = load(b);
            RandNext = 1;  // as at the start of the program
            run(kCmdFlanging, {mag});
            uint16_t phase[3] = {16838 * 2, 5758 * 2, 10113 * 2};
            Bytes m = withtail(b);
            ringmodel(m, 0, kLong, 256 - mag, 256 - 2 * mag, 256 - 3 * mag, true, phase);
            EXPECT_EQ(firstdiff(bytesof(s, kLong + 1), m), -1);
            EXPECT_EQ(dialogs.numberprompts.back().text, "Flanging magnitude:");
            EXPECT_EQ(dialogs.numberprompts.back().preset, 2);
        }
    allowwidewords(true);
}

TEST_F(ModulationTest, Robotize) {
    for (int v : {1, 64, 256}) {
        Bytes b = noise(kLong, uint32_t(v));
        int s = load(b, 5, kLong - 1);
        run(kCmdRobotize, {v});
        Bytes m = b;
        int counter = 0;
        for (size_t i = 5; i < kLong; ++i) {
            ++counter;
            if (counter < v)
                m[i] = 128;
            else if (counter > 2 * v)
                counter = 0;
        }
        EXPECT_EQ(firstdiff(bytesof(s), m), -1) << v;
        if (v == 1) {
            EXPECT_EQ(bytesof(s), b);
        }
        if (v == 64) {
            Bytes out = bytesof(s);
            EXPECT_EQ(std::count(out.begin() + 5, out.begin() + 5 + 129, 128), 63);
        }
    }
}

TEST_F(ModulationTest, CrossFade) {
    int s = load({0, 100, 200}, 0, 2);
    run(kCmdCrossFade);
    EXPECT_EQ(bytesof(s), (Bytes{100, 100, 100}));
    Bytes b = noise(kLong);
    s = load(b, 17, kLong - 3);
    run(kCmdCrossFade);
    Bytes m = b;
    for (size_t i = 17, j = kLong - 3; i <= (17 + kLong - 3) / 2; ++i, --j) m[i] = m[j] = uint8_t((m[i] + m[j]) / 2);
    EXPECT_EQ(firstdiff(bytesof(s), m), -1);
}

}  // namespace
