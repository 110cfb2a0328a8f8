// Playing through the program: a file's loop points outside its sample, and a sound that
// ended by itself, each heard on the card tap.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "e2e/flow.h"

namespace {

using namespace flow;

constexpr size_t kBytes = 1000;

// Bytes that are never silence and tell every place apart within 120.
std::string tone(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += char(1 + (i * 7) % 120);
    return s;
}

void put32(std::string& s, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(uint32_t(v) >> (8 * i));
}

// A sample file with its header: 10,000 Hz, the loop switched on at the two points.
std::string loopfile(int32_t loopstart, int32_t loopend) {
    std::string h(kHeader, '\0');
    h[0] = 1;
    h.replace(1, 8, "LOOP.SMP");
    h[14] = 5;  // the data begins after 5 paragraphs
    put32(h, 16, int32_t(kBytes));
    put32(h, 20, loopstart);
    put32(h, 24, loopend);
    h[31] = 1;
    put32(h, 32, 10000);
    h.replace(76, 4, "SCRS");
    return h + tone(kBytes);
}

std::string sound(const std::string& tap) {
    size_t first = tap.find_first_not_of(char(0x80));
    return first == std::string::npos ? std::string() : tap.substr(first);
}

// Read, shown and played in " Loop " mode, the loop stays on the sample's bytes: the program
// once fed nothing from such a loop and opened message boxes until its stack was gone.
TEST(PlayingFlow, ALoopOutsideTheSampleIsKeptToItsBytes) {
    struct Case {
        int32_t loopstart, loopend;
        long shownstart, shownend;
        bool plays;
    } cases[] = {
        {40000000, 40000100, 999, 999, false},
        {-5, 500, 0, 500, true},
        {INT32_MIN, INT32_MAX, 0, 999, true},
    };
    const std::string loopline = click(40, 41) + click(40, 41) + click(40, 41) + "mouse 600 780 0\n";
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("loop.smp", loopfile(c.loopstart, c.loopend));
        auto r = run_script(
            dir, loopline + key('2') + key(' ') + "wait 1500\nshot playing.png\n" + key(kKeyEnter) + "wait 100\n",
            {"--card-tap", "tap.raw", "loop.smp"});
        ASSERT_EQ(r.exit_code, 0) << c.loopstart << r.output;
        EXPECT_EQ(dir.list(), (std::vector<std::string>{"loop.smp", "playing.png", "script.txt", "tap.raw"}))
            << "no swap file stays behind";
        const std::string line = infoline(shot(dir, "playing.png"), 1);
        EXPECT_EQ(infovalue(line, "LoopStart"), c.shownstart) << line;
        EXPECT_EQ(infovalue(line, "LoopEnd"), c.shownend) << line;
        const std::string played = sound(readfile(dir.file("tap.raw")));
        if (!c.plays) {
            EXPECT_EQ(played, "") << c.loopstart;
            continue;
        }
        // The loop's bytes, lap after lap.
        const std::string lap = tone(kBytes).substr(size_t(c.shownstart), size_t(c.shownend - c.shownstart + 1));
        ASSERT_GT(played.size(), 3 * lap.size()) << c.loopstart;
        for (size_t k = 0; k < 3 * lap.size(); ++k)
            ASSERT_EQ(played[k], lap[k % lap.size()]) << c.loopstart << " at " << k;
    }
}

// Playing goes on after a SAVE that paused it; once it has ended by itself a later command
// (VIEW ALL, three seconds on) must not play it again.
TEST(PlayingFlow, ASoundThatEndedIsNotResumedByALaterCommand) {
    TempDir dir;
    dir.write("tone.smp", tone(10000));
    auto r = run_script(dir,
                        key('L') + key(' ') + "wait 200\n" + memoryrow(1) + click(60, 92) +
                            "wait 100\ntype y\nwait 300\n" + "wait 3000\n" + key('v') + "wait 2000\n",
                        {"--card-tap", "tap.raw", "/S10000", "tone.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    std::string tap = readfile(dir.file("tap.raw"));
    int runs = 0;
    for (size_t i = 0; i < tap.size(); ++i) runs += tap[i] != char(0x80) && (i == 0 || tap[i - 1] == char(0x80));
    EXPECT_EQ(runs, 2) << "before the save and after it, and no more";
}

// A rate of 0 plays at 1 Hz: on the SoundBlaster, which plays no slower than 4000 Hz, each
// byte lasts 4096 card bytes, and with Loop off the sound ends (it once played the first byte
// for ever).
TEST(PlayingFlow, ARateOfZeroPlaysAtOneHertzAndEnds) {
    TempDir dir;
    const std::string bytes{0x10, 0x20, 0x30};
    dir.write("three.smp", bytes);
    auto r = run_script(dir, key('L') + key(' ') + "wait 10000\n", {"--card-tap", "tap.raw", "/S0", "three.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::string played = sound(readfile(dir.file("tap.raw")));
    std::string want;
    for (char b : bytes) want += std::string(4096, b);
    ASSERT_GE(played.size(), want.size());
    EXPECT_EQ(played.substr(0, want.size()), want);
    EXPECT_EQ(played.find_first_not_of(char(0x80), want.size()), std::string::npos);
    EXPECT_LT(played.size(), want.size() + 16384) << "the card stopped";
}

}  // namespace
