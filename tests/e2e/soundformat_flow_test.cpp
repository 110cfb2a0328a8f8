// Saving by the name's ending in the formats samplers and trackers load, and loading them back:
// the same bytes, Size, Rate and (where the format holds one) loop, checked by sox as well.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "flow.h"

namespace {

using namespace flow;

constexpr int32_t kRate = 22050, kDefaultRate = 13000, kLoopStart = 100, kLoopEnd = 899;
const std::string kRename = button(kCmdRename) + "wait 100\n";
constexpr int kSaveC = 's';

int32_t le32(const std::string& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// A sample file with its header: the rate and a loop that is on.
std::string withheader(const std::string& bytes, int32_t rate = kRate) {
    std::string h(kHeader, '\0');
    h[0] = 1;
    h[14] = 5;
    std::memcpy(&h[20], &kLoopStart, 4);
    std::memcpy(&h[24], &kLoopEnd, 4);
    h[31] = 1;
    std::memcpy(&h[32], &rate, 4);
    std::memcpy(&h[76], "SCRS", 4);
    return h + bytes;
}

// What a shell command printed.
std::string output(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
    return out;
}

// RENAME the sample in the lower window to name, then SaveC: it goes to a file of that name.
std::string saveas(const std::string& name) {
    return memoryrow(1) + kRename + "type " + name + "\n" + key(kKeyEnter) + "wait 100\n" + key(kSaveC) + "wait 300\n";
}

struct Format {
    const char* ending;
    const char* soxin;  // what sox must be told to read the file
    int32_t rate;       // the rate it loads back with
    bool loop;          // whether it holds the loop
};

TEST(SoundFormatFlow, EachEndingRoundTripsItsBytesRateAndLoop) {
    const Format formats[] = {
        {"wav", "", kRate, true},       {"aif", "", kRate, true},
        {"aiff", "", kRate, true},      {"flac", "", kRate, false},
        {"8svx", "", kRate, true},      {"iff", "-t 8svx", kRate, true},
        {"svx", "", kRate, true},       {"au", "", kRate, false},
        {"snd", "-t au", kRate, false}, {"s8", "-t s8 -r 22050 -c 1", kDefaultRate, false},
    };
    const std::string bytes = ramp(1000);
    for (const Format& f : formats) {
        SCOPED_TRACE(f.ending);
        TempDir dir;
        dir.write("src.smp", withheader(bytes));
        const std::string out = std::string("out.") + f.ending;
        auto r = run_script(dir, saveas(out), {"/T", "src.smp"});
        ASSERT_EQ(r.exit_code, 0) << r.output;

        // An outside reader finds 8-bit mono at the sample's rate, and the same sound.
        const std::string file = "'" + dir.file(out) + "'";
        if (*f.soxin == 0) {
            EXPECT_EQ(output("soxi -r " + file), std::to_string(kRate) + "\n");
            EXPECT_EQ(output("soxi -c " + file), "1\n");
            EXPECT_EQ(output("soxi -b " + file), "8\n");
        }
        std::string heard = output(std::string("sox ") + f.soxin + " " + file + " -t raw -e signed-integer -b 8 -");
        std::string want = bytes;
        for (char& c : want) c = char(uint8_t(c) ^ 0x80);
        EXPECT_EQ(heard, want);

        // Loaded back and saved as the program's own file: the same bytes, rate and loop.
        auto back = run_script(dir, saveas("back.smp"), {"/T", out});
        ASSERT_EQ(back.exit_code, 0) << back.output;
        const std::string saved = readfile(dir.file("back.smp"));
        ASSERT_EQ(saved.size(), kHeader + bytes.size());
        EXPECT_EQ(saved.substr(kHeader), bytes);
        EXPECT_EQ(le32(saved, 32), f.rate);
        EXPECT_EQ(saved[31] & 1, f.loop ? 1 : 0);
        if (f.loop) {
            EXPECT_EQ(le32(saved, 20), kLoopStart);
            EXPECT_EQ(le32(saved, 24), kLoopEnd);
        }
    }
}

// Writing over a file in another format says which format it becomes.
TEST(SoundFormatFlow, TheOverwriteQuestionNamesTheFormat) {
    TempDir dir;
    dir.write("tone.aiff", "old");
    dir.write("src.smp", withheader(ramp(100)));
    auto r = run_script(dir,
                        memoryrow(1) + kRename + "type tone.aiff\n" + key(kKeyEnter) + "wait 100\n" + key(kSaveC) +
                            "wait 100\nshot asked.png\ntype n\nwait 100\n",
                        {"/T", "src.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    auto asked = shot(dir, "asked.png");
    EXPECT_TRUE(image_shows(asked, "Overwrite existing file?"));
    EXPECT_TRUE(image_shows(asked, "(tone.aiff will be written as 8-bit AIFF.)"));
    EXPECT_EQ(readfile(dir.file("tone.aiff")), "old") << "no keeps the file";
}

// A rate no format holds loads as the nearest that one does, and says so; a rate the format
// of a name cannot hold is not saved there.
TEST(SoundFormatFlow, RatesOutsideWhatAFormatHoldsAreSaid) {
    TempDir dir;
    dir.write("neg.smp", withheader(ramp(100), INT32_MIN));
    auto r = run_script(dir, "wait 100\nshot loaded.png\n" + key(kKeyEnter) + "wait 100\nshot panel.png\n",
                        {"/T", "neg.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    auto loaded = shot(dir, "loaded.png");
    EXPECT_TRUE(image_shows(loaded, "neg.smp gives a rate of -2147483648 Hz:"));
    EXPECT_TRUE(image_shows(loaded, "loaded at 1 Hz."));
    EXPECT_TRUE(image_shows(shot(dir, "panel.png"), "Samplerate: 1 Hz"));

    dir.write("fast.smp", withheader(ramp(100), 80000));
    r = run_script(dir, saveas("fast.8svx") + "shot refused.png\n" + key(kKeyEnter) + "wait 100\n", {"/T", "fast.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(image_shows(shot(dir, "refused.png"), "Not saved: 8SVX holds rates of 1 to 65535 Hz, not 80000 Hz."));
    EXPECT_FALSE(std::ifstream(dir.file("fast.8svx")).good()) << "nothing written";
}

}  // namespace
