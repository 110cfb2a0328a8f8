// The running program driven by input scripts: keys and clicks become commands, and the
// screen, the files and the exit code show what they did.
#include <gtest/gtest.h>

#include "flow.h"
#include "support/screen_text.h"
#include "support/script_run.h"

namespace {

using testsupport::cell;
using testsupport::image_shows;
using testsupport::run_script;
using testsupport::shot;
using testsupport::TempDir;

using flow::button;
using flow::readfile;

// The memory box row of a sample number, with the box scrolled to the top.
std::string memoryrow(int sample) { return cell(kMemoryRows.left + 1, kMemoryRows.top + sample); }

TEST(MainLoop, EscAsksAndNoKeepsRunning) {
    TempDir dir;
    auto r = run_script(dir, "key 27\nshot asked.png\ntype n\nshot after.png\n", {"/T"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(image_shows(shot(dir, "asked.png"), "Are you sure you want to quit?"));
    auto after = shot(dir, "after.png");
    ASSERT_GT(after.width, 0) << "the program runs on after no";
    EXPECT_FALSE(image_shows(after, "Are you sure you want to quit?"));
}

TEST(MainLoop, EscAndYesQuits) {
    TempDir dir;
    auto r = run_script(dir, "key 27\ntype y\nwait 100\nshot never.png\n", {"/T"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(shot(dir, "never.png").width, 0);
}

TEST(MainLoop, QuitButtonQuitsWithoutAsking) {
    TempDir dir;
    auto r = run_script(dir, button(kCmdQuit) + "wait 100\nshot never.png\n", {"/T"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(shot(dir, "never.png").width, 0);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"script.txt"}) << "no swap file stays behind";
}

TEST(MainLoop, SampleRateIsClampedToItsRange) {
    // 4294980296 is 2^32 + 13000: too long for 32 bits, so at the top of the range.
    for (auto [typed, shown] :
         {std::pair{"0", "Samplerate: 1 Hz"}, std::pair{"123456", "Samplerate: 99999 Hz"},
          std::pair{"4294980296", "Samplerate: 99999 Hz"}, std::pair{"-4294967295", "Samplerate: 1 Hz"}}) {
        TempDir dir;
        // Shift+F3 shows the Vars panel; "?" is SampleRate.
        auto r = run_script(dir, std::string("key 1086\nkey 63\ntype ") + typed + "\nkey 13\nwait 100\nshot vars.png\n",
                            {"/T"});
        EXPECT_EQ(r.exit_code, 0) << r.output;
        EXPECT_TRUE(image_shows(shot(dir, "vars.png"), shown)) << typed;
    }
}

TEST(MainLoop, SavingANoNameAsksForANameAndChecksIt) {
    TempDir dir;
    const std::string save = button(kCmdSave);
    auto r = run_script(dir,
                        "click " + memoryrow(1) + "\n" + save + "shot asked.png\ntype my/sample\nkey 13\nwait 100\n" +
                            save + "type kick.smp\nkey 13\nwait 100\nshot saved.png\n",
                        {"/T"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(image_shows(shot(dir, "asked.png"), "Rename NoName to:"));
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"asked.png", "kick.smp", "saved.png", "script.txt"}));
    EXPECT_TRUE(image_shows(shot(dir, "saved.png"), "kick.smp"));
}

TEST(MainLoop, LoadingAFileTwiceAsksToOverwrite) {
    TempDir dir;
    dir.write("kick.smp", std::string(300, '\x90'));
    auto r = run_script(dir, "key 108\ntype kick.smp\nkey 13\nwait 100\nshot asked.png\ntype n\n", {"/T", "kick.smp"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(image_shows(shot(dir, "asked.png"), "Overwrite existing kick.smp in memory?"));
}

TEST(MainLoop, PlacingTheSampleTheOtherWindowShowsEmptiesTheUpperWindow) {
    TempDir dir;
    // Sample 1 (NoName) is in the lower window; "To" with the up arrow places it above too.
    auto r = run_script(dir,
                        "click " + memoryrow(1) + "\n" + button(kCmdToUpper) +
                            "wait 100\nshot twice.png\nkey 13\nwait 100\nshot after.png\n",
                        {"/T"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(image_shows(shot(dir, "twice.png"), "Can't display same sample twice."));
    EXPECT_TRUE(image_shows(shot(dir, "after.png"), "<empty>"));
}

const std::string kSaveSettings = button(kCmdSaveSettings) + "wait 100\n";

TEST(MainLoop, SettingsAreSavedAndRestoredAcrossARestart) {
    TempDir dir;
    // Loop off, C on, Digitz.wait off, then Save settings.
    auto r = run_script(dir, button(kCmdLoopPlay) + button(kCmdFromCursor) + button(kCmdDigWait) + kSaveSettings,
                        {"/T"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    const std::string saved("\x00\x03\x00\x01\x00\x00\x00\x00\x00\x01\x00\xFE\x01", 13);
    EXPECT_EQ(readfile(dir.file("KORVANTE.SET")), saved);
    // A second run reads the switches back; saving them again writes the same bytes.
    std::remove(dir.file("KORVANTE.SET").c_str());
    dir.write("KORVANTE.SET", saved);
    r = run_script(dir, kSaveSettings, {"/T"});
    EXPECT_EQ(readfile(dir.file("KORVANTE.SET")), saved);
}

// A shorter file sets the switches it holds and leaves the others at their start values: an
// older 11-byte file leaves C off, and one that ends after the first switch turns no other
// switch on (Debugmode, Save packed and the rest used to read the missing bytes as on).
TEST(MainLoop, AShortSettingsFileKeepsTheStartValuesOfTheSwitchesItLacks) {
    const std::pair<std::string, std::string> cases[] = {
        {std::string("\x00\x03\x01\x01\x01\x00\x00\x01\x01\x01\x01", 11),
         std::string("\x00\x03\x01\x01\x01\x00\x00\x01\x01\x01\x01\xFE\x00", 13)},
        {std::string("\x00\x03\x00", 3), std::string("\x00\x03\x00\x01\x00\x00\x00\x00\x01\x01\x00\xFE\x00", 13)},
    };
    for (const auto& [file, saved] : cases) {
        SCOPED_TRACE(file.size());
        TempDir dir;
        dir.write("KORVANTE.SET", file);
        auto r = run_script(dir, kSaveSettings, {"/T"});
        EXPECT_EQ(r.exit_code, 0) << r.output;
        EXPECT_EQ(readfile(dir.file("KORVANTE.SET")), saved);
    }
}

TEST(MainLoop, AWrongFormatWordIsRefused) {
    TempDir dir;
    dir.write("KORVANTE.SET", std::string("\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xFE\x00", 13));
    auto r = run_script(dir, "wait 100\nshot refused.png\nkey 13\n" + kSaveSettings, {"/T"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(image_shows(shot(dir, "refused.png"), "Illegal settings file."));
    // The switches kept their start values.
    EXPECT_EQ(readfile(dir.file("KORVANTE.SET")),
              std::string("\x00\x03\x01\x01\x00\x00\x00\x00\x01\x01\x00\xFE\x00", 13));
}

// Pixels of the lower window's waveform area that are not black.
int waveformpixels(const testsupport::Image& image) {
    int n = 0;
    for (int y = 192; y < 320; ++y)
        for (int x = 24; x < 616; ++x) n += image.at(x, y) != 0;
    return n;
}

TEST(MainLoop, AKeyDuringTheFirstDrawingDoesNotLeaveTheWindowBlank) {
    TempDir dir;
    std::string tone;
    for (int i = 0; i < 20000; ++i) tone += char(i % 50 < 25 ? 228 : 28);
    dir.write("tone.smp", tone);
    // The key reaches the program while it draws the windows the first time.
    auto r = run_script(dir, "key 32\nwait 3000\nshot drawn.png\n", {"tone.smp"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_GT(waveformpixels(shot(dir, "drawn.png")), 1000);
}

TEST(MainLoop, SavePausesPlayingWhichGoesOnAfterwardsUntilStop) {
    TempDir dir;
    std::string tone;
    for (int i = 0; i < 20000; ++i) tone += char(i % 50 < 25 ? 228 : 28);
    dir.write("tone.smp", tone);
    // Play (it loops), SAVE the sample while it plays, let it play on, STOP, then VIEW ALL,
    // which must not start it again.
    auto r = run_script(dir,
                        "key 32\nwait 200\nclick " + memoryrow(1) + "\nclick " + cell(60, 92) +
                            "\nwait 100\ntype y\nwait 300\nkey 13\nwait 300\nkey 118\nwait 2000\n",
                        {"--card-tap", "tap.raw", "tone.smp"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    std::string saved = readfile(dir.file("tone.smp"));
    EXPECT_TRUE(saved.size() == 80 + tone.size() && saved.compare(80, std::string::npos, tone) == 0)
        << "the header and the sample's bytes";
    std::string tap = readfile(dir.file("tap.raw"));
    // Sound, and after the save the same sound again without the silence of a fresh ring
    // (but for the one byte that keeps the ring's positions apart).
    size_t first = tap.find_first_not_of(char(0x80));
    int runs = 0;
    for (size_t i = first + 2; first != std::string::npos && i < tap.size(); ++i)
        runs += tap[i] != char(0x80) && tap[i - 1] == char(0x80) && tap[i - 2] == char(0x80);
    EXPECT_EQ(runs, 0) << "no silence between";
    EXPECT_GT(tap.size(), 5000u) << "playing went on after the save";
    EXPECT_LT(tap.size(), 20000u) << "nothing played after STOP";
}

TEST(MainLoop, PosCancelledLeavesTheCursor) {
    TempDir dir;
    dir.write("tone.smp", std::string(5000, 'x'));
    auto r = run_script(dir, "key 80\ntype 1234\nkey 13\nwait 100\nkey 80\nkey 27\nwait 100\nshot pos.png\n",
                        {"/T", "tone.smp"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(image_shows(shot(dir, "pos.png"), "Pos:1234"));
}

}  // namespace
