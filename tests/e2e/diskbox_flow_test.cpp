// Moving through directories with the disk box: LOAD on a subdirectory enters it, LOAD on a
// file there loads it, and ".." goes back to where the user started.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/flow.h"

namespace {

using namespace flow;
// A disk box row and the vertical LOAD button.
std::string diskrow(int entry) { return click(kDiskRows.left + 4, kDiskRows.top + entry); }
const std::string kLoad = button(kCmdLoad) + "wait 200\n";

std::string diskbox(const testsupport::Image& image, int entry) { return image_text(image, 62, 81 + entry, 12); }

TEST(DiskBoxFlow, EntersASubdirectoryLoadsAFileThereAndGoesBack) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    const std::string sample = ramp(1000);
    dir.write("sub/inner.smp", sample);
    // Shots land in the program's current directory: the two taken inside sub are there, named
    // to sort after its sample, so that ".." follows them.
    // The top directory lists script.txt, then sub, then "..", then the root and the home.
    const std::string script = diskrow(1) + kLoad + "shot zentered.png\n" + diskrow(0) + kLoad + "shot zloaded.png\n" +
                               diskrow(2) + kLoad + "shot back.png\n" + saveover(3);
    auto r = run_script(dir, script);
    ASSERT_EQ(r.exit_code, 0) << r.output;

    auto entered = shot(dir, "sub/zentered.png");
    ASSERT_GT(entered.width, 0) << r.output;
    EXPECT_EQ(diskbox(entered, 0), "inner.smp   ");
    EXPECT_EQ(diskbox(entered, 1).substr(1, 2), "..");
    EXPECT_EQ(image_text(entered, 45, 84, 9), "         ") << "entering loads nothing";

    auto loaded = shot(dir, "sub/zloaded.png");
    ASSERT_GT(loaded.width, 0);
    EXPECT_EQ(image_text(loaded, 45, 84, 9), "inner.smp") << "the file joins the memory box as sample 3";
    EXPECT_EQ(diskbox(loaded, 0), "inner.smp   ") << "loading stays in the directory";

    auto back = shot(dir, "back.png");
    ASSERT_GT(back.width, 0) << "back in the top directory";
    EXPECT_EQ(diskbox(back, 0), "script.txt  ");
    EXPECT_EQ(diskbox(back, 1).substr(1, 3), "sub");

    // SAVE writes into the directory the user went back to, with the bytes loaded from sub.
    EXPECT_EQ(samplebytes(dir.file("inner.smp")), sample);
    EXPECT_EQ(readfile(dir.file("sub/inner.smp")), sample);
}

// SaveC and Revert act on the file the sample came from after the user moved into another
// folder that holds a file of the same name: that one is neither written nor loaded.
TEST(DiskBoxFlow, SaveCAndRevertFindTheSamplesFileAfterAFolderChange) {
    const std::string top = ramp(300), other(500, 'x');
    // Started on inner.smp, which lists first and shows in the active window; the disk box lists
    // it, script.txt and then sub.
    const std::string intosub = diskrow(2) + kLoad;
    struct Case {
        std::string name, keys, asked;
    } cases[] = {
        {"SaveC", key('s'), "Overwrite existing file?"},
        {"Revert", key('e'), "Overwrite existing inner.smp in memory?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::filesystem::create_directory(dir.file("sub"));
        dir.write("inner.smp", top);
        dir.write("sub/inner.smp", other);
        const std::string script = intosub + c.keys + "wait 100\nshot " + dir.file("asked.png") +
                                   "\ntype y\nwait 300\nshot " + dir.file("after.png") + "\n";
        auto r = run_script(dir, script, {"/T", "inner.smp"});
        ASSERT_EQ(r.exit_code, 0) << r.output;
        auto after = shot(dir, "after.png");
        ASSERT_GT(after.width, 0) << r.output;
        EXPECT_TRUE(image_shows(shot(dir, "asked.png"), c.asked));
        EXPECT_EQ(diskbox(after, 0), "inner.smp   ") << "still in sub";
        EXPECT_EQ(readfile(dir.file("sub/inner.smp")), other) << "the other folder's file is untouched";
        if (c.name == "SaveC") {
            EXPECT_EQ(samplebytes(dir.file("inner.smp")), top) << "written with its header where it came from";
        } else {
            EXPECT_EQ(readfile(dir.file("inner.smp")), top);
            const std::string line = infoline(after, 1);
            EXPECT_EQ(infovalue(line, "Size"), long(top.size())) << line;
            const std::string title = image_text(after, 47, 22, 16);
            EXPECT_NE(title.find("inner.smp ("), std::string::npos)
                << "the title keeps the name the user knows: " << title;
        }
    }
}

}  // namespace
