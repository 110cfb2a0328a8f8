// Ctrl+Z and Ctrl+Y after each kind of change, on a sample that spans three store chunks: the
// file saved after an undo is the file saved before the change, header and all, and after a
// redo the file saved after it; the info line shows the same position, size and area.
#include <gtest/gtest.h>

#include "e2e/undo_flow.h"

namespace {

using namespace flow;
using namespace undoflow;

constexpr size_t kBytes = 40000;  // past two chunk edges (16384, 32768)
// A pointer line over the lower window, x pixels into the waveform.
std::string lower(int x, int buttons) {
    return "mouse " + std::to_string(24 + x) + " 250 " + std::to_string(buttons) + "\n";
}

struct Change {
    const char* name;
    std::string setup;   // what comes before the change and is no part of it
    std::string change;  // the change itself
    std::vector<std::string> args = {};
};

// The lower window's sample shown whole is 68 bytes a column: the loop start at 10000 is
// column 147.
const std::string kLoopFromArea = area(10000, 30000) + button(kCmdAreaToLoop);
const std::string kLoopDrag = lower(147, 2) + lower(200, 2) + lower(276, 2) + lower(276, 0);

// The card's input for RECORD: a loud signal that never repeats.
std::string wav(size_t n) {
    std::string bytes = noise(n), w = "RIFF";
    auto le = [&w](uint32_t v, int count) {
        for (int i = 0; i < count; ++i) w += char(v >> (8 * i));
    };
    le(uint32_t(36 + n), 4);
    w += "WAVEfmt ";
    le(16, 4), le(1, 2), le(1, 2), le(10000, 4), le(10000, 4), le(1, 2), le(8, 2);
    w += "data";
    le(uint32_t(n), 4);
    return w + bytes;
}

const std::string kRecord = key('r') + "wait 800\n";
const std::vector<std::string> kRecordArgs{"--audio-in", "in.wav", "/S10000"};

const Change kChanges[] = {
    {"Cut", area(10000, 30000), key('c') + "wait 200\n"},
    {"Paste", area(10000, 30000) + key('o') + "wait 200\n" + position(5000), key('p') + "wait 200\n"},
    {"Mix", area(10000, 30000) + key('o') + "wait 200\n" + position(20000), key('x') + "wait 200\n"},
    {"Zero", area(10000, 30000), key('Z') + yes()},
    {"Remove", area(10000, 30000), key('D') + yes()},
    {"PasteZero", position(20000), key('X') + answer("20000")},
    {"ReverseArea", area(10000, 30000), kReverse},
    // The area holds the chunk 16384..32767 whole: it is traded, its neighbours copied.
    {"ReverseAreaOverAWholeChunk", area(5000, 36000), kReverse},
    {"SetVolumeWhole", "", button(kCmdSetVolume) + replace("50")},
    {"EchoGrowingTheSample", area(30000, 39000), button(kCmdEcho) + replace("2") + replace("50") + replace("4096")},
    {"Resample", "", button(kCmdResample) + replace("6000")},
    {"Halve", "", button(kCmdHalve) + "wait 200\n"},
    {"Double", "", button(kCmdDouble) + "wait 200\n"},
    {"MakeMajor", "", button(kCmdMakeMajor) + "wait 300\n"},
    {"SampleRate", "", key('?') + answer("8000")},
    {"VarsPanelRate", key(kKeyShiftF2 + 1) + "wait 100\n", button(kCmdVarsUp) + "wait 100\n"},
    {"AreaToLoop", area(10000, 30000), button(kCmdAreaToLoop) + "wait 100\n"},
    {"LoopPointDrag", kLoopFromArea, kLoopDrag},
    {"Record", "", kRecord + key(kKeyEnter) + "wait 300\n", kRecordArgs},
};

struct Outcome {
    std::string file;  // as saved, header and all
    std::string info;  // the lower info line: position, size and area
    std::string status;
};

// One run from the freshly loaded sample: the setup, then the steps, then SAVE.
Outcome run(const Change& c, const std::string& steps) {
    TempDir dir;
    dir.write("noise.smp", noise(kBytes));
    dir.write("in.wav", wav(30000));
    std::vector<std::string> args = c.args;
    args.push_back("noise.smp");
    const std::string script = click(40, 41) + c.setup + steps + "mouse 600 780 0\nwait 100\nshot after.png\n" +
                               saveover(1);
    auto r = run_script(dir, script, args);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    const testsupport::Image after = shot(dir, "after.png");
    return Outcome{savedfile(dir.file("noise.smp")), infoline(after, 1), testsupport::image_text(after, 46, 58, 31)};
}

class UndoEachChange : public ::testing::TestWithParam<Change> {};

TEST_P(UndoEachChange, UndoGivesBackTheBeforeAndRedoTheAfter) {
    const Change& c = GetParam();
    const Outcome before = run(c, "");
    const Outcome after = run(c, c.change);
    const Outcome undone = run(c, c.change + key(kKeyCtrlZ));
    const Outcome redone = run(c, c.change + key(kKeyCtrlZ) + key(kKeyCtrlY));
    ASSERT_GT(before.file.size(), kHeader);
    ASSERT_NE(after.file, before.file) << "the change changed the saved file";
    EXPECT_TRUE(undone.file == before.file);
    EXPECT_EQ(undone.info, before.info);
    EXPECT_TRUE(redone.file == after.file);
    EXPECT_EQ(redone.info, after.info);
    EXPECT_NE(undone.status.find("Undo: "), std::string::npos) << undone.status;
    EXPECT_NE(redone.status.find("Redo: "), std::string::npos) << redone.status;
}

INSTANTIATE_TEST_SUITE_P(Changes, UndoEachChange, ::testing::ValuesIn(kChanges),
                         [](const auto& i) { return std::string(i.param.name); });

const Change kCut = kChanges[0];

TEST(UndoFlow, StepsBackAndForthThroughThreeChanges) {
    const Change c = kCut;
    const std::string cut = c.change, all = cut + kReverse + kHalfVolume;
    const Outcome first = run(c, cut), second = run(c, cut + kReverse), third = run(c, all);
    ASSERT_FALSE(first.file.empty() || second.file.empty() || third.file.empty());
    EXPECT_TRUE(run(c, "").file == run(c, all + kUndo + kUndo + kUndo).file);
    EXPECT_TRUE(first.file == run(c, all + kUndo + kUndo).file);
    EXPECT_TRUE(second.file == run(c, all + kUndo + kUndo + kRedo).file);
    EXPECT_TRUE(third.file == run(c, all + kUndo + kUndo + kUndo + kRedo + kRedo + kRedo).file);
    // One undo more than there are steps changes nothing and says so.
    const Outcome beyond = run(c, all + kUndo + kUndo + kUndo + kUndo);
    EXPECT_TRUE(run(c, "").file == beyond.file);
    EXPECT_NE(beyond.status.find("Nothing to undo."), std::string::npos) << beyond.status;
}

TEST(UndoFlow, ANewChangeClearsTheStepsToRedo) {
    const Change c = kCut;
    const Outcome redone = run(c, c.change + kReverse + kUndo + kHalfVolume + kRedo);
    ASSERT_FALSE(redone.file.empty());
    EXPECT_TRUE(run(c, c.change + kHalfVolume).file == redone.file);
    EXPECT_NE(redone.status.find("Nothing to redo."), std::string::npos) << redone.status;
}

TEST(UndoFlow, CtrlZWhileRecordingStopsTheRecordingFirstThenUndoesIt) {
    const Change c{"Record", "", "", kRecordArgs};
    // "Digitizing must be stopped before continuing, do so?"
    const Outcome undone = run(c, kRecord + kUndo + yes());
    ASSERT_FALSE(undone.file.empty());
    EXPECT_TRUE(undone.file == run(c, "").file);
    EXPECT_EQ(undone.status.substr(0, 24), "Undo: RECORD (noise.smp)") << undone.status;
}

TEST(UndoFlow, TheStatusLineNamesTheCommandAndTheSample) {
    const std::pair<std::string, std::string> kCases[] = {
        {kReverse + kUndo, "Undo: Reverse (noise.smp)"},
        {kReverse + kUndo + kRedo, "Redo: Reverse (noise.smp)"},
        {kCut.change + kUndo, "Undo: CUT (noise.smp)"},
        {kUndo, "Nothing to undo."},
        {kRedo, "Nothing to redo."},
    };
    for (const auto& [steps, shown] : kCases) {
        const Outcome o = run(kCut, steps);
        EXPECT_EQ(o.status.substr(0, shown.size()), shown) << o.status;
    }
}

}  // namespace
