// Files of one name from two folders are two samples: NameLd of the other one asks nothing and
// leaves the edited one as it is.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "e2e/undo_flow.h"

namespace {

using namespace flow;

std::string memorybox(const testsupport::Image& image, int entry) { return image_text(image, 45, 81 + entry, 12); }

TEST(SameNameFlow, NameLdOfTheSameNameFromAnotherFolderLoadsASecondSample) {
    TempDir dir;
    ::mkdir(dir.file("snd").c_str(), 0700);
    const std::string here = ramp(700), there = undoflow::noise(900);
    dir.write("E.SMP", here);
    dir.write("snd/E.SMP", there);
    const std::string script = "wait 100\n" + undoflow::kReverse + button(kCmdNameLoad) + "wait 100\ntype E.SMP\n" +
                               key(13) + "wait 300\nshot loaded.png\n";
    auto r = run_script(dir, script, {"snd/E.SMP"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    auto loaded = shot(dir, "loaded.png");
    ASSERT_GT(loaded.width, 0);
    EXPECT_FALSE(image_shows(loaded, "Overwrite existing"));
    // Sample 2 is the NoName2 of the upper window.
    EXPECT_EQ(memorybox(loaded, 1), "E.SMP      *") << "the edited sample stays, and unsaved";
    EXPECT_EQ(memorybox(loaded, 3), "./E.SMP     ");
    EXPECT_EQ(infovalue(infoline(loaded, 1), "Size"), 700) << "the lower window shows the new one";
    EXPECT_EQ(readfile(dir.file("snd/E.SMP")), there);
}

}  // namespace
