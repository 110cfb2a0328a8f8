// RENAME and REMOVE with the memory box and the disk box: each asks its question first, and
// only the memory box's samples change.
#include <gtest/gtest.h>

#include "e2e/flow.h"
#include "support/case_name.h"

namespace {

using namespace flow;
const std::string kRemove = button(kCmdRemoveSample) + "wait 100\n";
const std::string kRename = button(kCmdRename) + "wait 100\n";
std::string memorybox(const testsupport::Image& image, int sample) { return image_text(image, 45, 81 + sample, 9); }
// The name and number after "Upper:" (0) or "Lower:" (1).
std::string title(const testsupport::Image& image, int window) {
    return image_text(image, window == 0 ? 10 : 47, 22, 16);
}

TEST(MemoryBoxFlow, RenameAsksForTheNewNameAndRemoveAsksBeforeItRemoves) {
    TempDir dir;
    const std::string sample = ramp(500);
    dir.write("a.smp", sample);
    // a.smp is sample 1; the NoName2 that fills the other window is sample 2.
    const std::string script = memoryrow(1) + kRename + "shot rename.png\ntype drum.smp\n" + key(kKeyEnter) +
                               "wait 100\nshot renamed.png\n" + savesample(1) + memoryrow(1) + kRemove +
                               "shot remove.png\ntype n\nwait 100\nshot kept.png\n" + kRemove +
                               "type y\nwait 100\nshot removed.png\n";
    auto r = run_script(dir, script, {"a.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;

    EXPECT_TRUE(image_shows(shot(dir, "rename.png"), "Rename a.smp (in memory) to:"));
    auto renamed = shot(dir, "renamed.png");
    ASSERT_GT(renamed.width, 0);
    EXPECT_EQ(memorybox(renamed, 1), "drum.smp ");
    EXPECT_NE(title(renamed, 1).find("drum.smp (1)"), std::string::npos) << "the window title follows the name";
    EXPECT_EQ(samplebytes(dir.file("drum.smp")), sample) << "SAVE writes under the new name";

    EXPECT_TRUE(image_shows(shot(dir, "remove.png"), "Remove drum.smp from memory?"));
    auto kept = shot(dir, "kept.png");
    ASSERT_GT(kept.width, 0);
    EXPECT_EQ(memorybox(kept, 1), "drum.smp ") << "no keeps the sample";
    auto removed = shot(dir, "removed.png");
    ASSERT_GT(removed.width, 0);
    // The later samples move up one place and keep their windows; the removed one's window
    // shows the clipboard.
    EXPECT_EQ(memorybox(removed, 1), "NoName2  ");
    EXPECT_EQ(memorybox(removed, 2), "         ");
    EXPECT_NE(title(removed, 0).find("NoName2 (1)"), std::string::npos) << title(removed, 0);
    const std::string lower = title(removed, 1);
    EXPECT_EQ(lower.find("drum.smp"), std::string::npos) << lower;
    EXPECT_NE(lower.find("(0)"), std::string::npos) << lower;
}

// Revert loads the active window's sample from its file again, after asking; a sample whose
// file cannot be read (a NoName never saved) is reported and kept, where it used to be removed
// before the load failed.
TEST(MemoryBoxFlow, RevertReloadsAFileAndKeepsASampleThatHasNone) {
    const std::string kRevert = key('e') + "wait 100\n";
    struct Case {
        std::vector<std::string> args;
        std::string shown, answer;
        int row;                  // the memory box row of the sample afterwards
        std::string name, lower;  // its name there, and the lower window's title
    } cases[] = {
        {{"/T"}, "File not found: NoName", key(kKeyEnter), 1, "NoName   ", "NoName (1)"},
        {{"a.smp"}, "Overwrite existing a.smp in memory?", "type y\nwait 100\n", 2, "a.smp    ", "a.smp (2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        TempDir dir;
        dir.write("a.smp", ramp(300));
        auto r = run_script(dir, kRevert + "shot shown.png\n" + c.answer + "wait 100\nshot after.png\n", c.args);
        ASSERT_EQ(r.exit_code, 0) << r.output;
        auto shown = shot(dir, "shown.png");
        EXPECT_TRUE(image_shows(shown, c.shown));
        EXPECT_FALSE(image_shows(shown, "Overwrite existing NoName in memory?"));
        auto after = shot(dir, "after.png");
        EXPECT_EQ(memorybox(after, c.row), c.name);
        EXPECT_NE(title(after, 1).find(c.lower), std::string::npos) << title(after, 1);
    }
}

// "To" with a file of the disk box loads it and places the new sample; when the load is
// refused (the file is in memory already) it says so and the windows stay as they were, where
// the old selection used to be placed and a window emptied.
TEST(MemoryBoxFlow, PlacingAFileAlreadyInMemoryLeavesTheWindows) {
    TempDir dir;
    dir.write("a.smp", ramp(300));
    const std::string toupper = button(kCmdToUpper) + "wait 100\n";
    auto r = run_script(dir,
                        "wait 100\nshot before.png\n" + click(66, 81) + toupper + "shot refused.png\n" +
                            key(kKeyEnter) + "wait 100\nshot after.png\n",
                        {"a.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(image_shows(shot(dir, "refused.png"), "File a.smp is already in memory."));
    auto before = shot(dir, "before.png"), after = shot(dir, "after.png");
    ASSERT_GT(after.width, 0);
    EXPECT_FALSE(image_shows(after, "Can't display same sample twice."));
    for (int window : {0, 1}) EXPECT_EQ(title(after, window), title(before, window)) << window;
}

struct Refusal {
    std::string select, button, asked, answer, refused;
};

class MemoryBoxRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(MemoryBoxRefusal, LeavesTheFileAndTheSampleAsTheyWere) {
    const Refusal& c = GetParam();
    TempDir dir;
    dir.write("a.smp", ramp(300));
    auto r = run_script(dir,
                        c.select + c.button + "shot asked.png\n" + c.answer + "shot refused.png\n" + key(kKeyEnter) +
                            "wait 100\nshot after.png\n",
                        {"a.smp"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    if (!c.asked.empty()) {
        EXPECT_TRUE(image_shows(shot(dir, "asked.png"), c.asked)) << c.asked;
    }
    if (!c.refused.empty()) {
        EXPECT_TRUE(image_shows(shot(dir, "refused.png"), c.refused)) << c.refused;
    }
    EXPECT_EQ(readfile(dir.file("a.smp")), ramp(300)) << "the file on disk stays as it was";
    EXPECT_EQ(memorybox(shot(dir, "after.png"), 1), "a.smp    ") << "the sample in memory stays";
}

// The disk box cannot remove or rename yet; the clipboard is emptied, never removed or renamed.
INSTANTIATE_TEST_SUITE_P(
    DiskAndClipboard, MemoryBoxRefusal,
    ::testing::Values(Refusal{click(66, 81), kRemove, "Remove a.smp from disk?", "type y\nwait 100\n",
                              "Can't remove from disk yet."},
                      Refusal{click(66, 81), kRename, "Rename a.smp (in disk) to:",
                              "type b.smp\n" + key(kKeyEnter) + "wait 100\n", "Can't rename from disk yet!"},
                      Refusal{memoryrow(0), kRemove, "Empty clipboard?", "type y\nwait 100\n", ""},
                      Refusal{memoryrow(0), kRename, "", "", "Can't rename clipboard."}),
    [](const auto& i) { return testsupport::case_name(i.param.refused.empty() ? i.param.asked : i.param.refused); });

}  // namespace
