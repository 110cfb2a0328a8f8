// Effects on a full swap disk: the words say what happened to the sample.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>

#include "flow.h"

namespace {

using namespace flow;
namespace fs = std::filesystem;

constexpr int kSaveC = 's';

// Double needs twice the sample's room on a disk that has not that much: it is refused before
// anything changes, and says so (it used to say the sample may be partially corrupted); the
// sample saved afterwards is the one loaded.
TEST(DiskFullFlow, ARefusedDoubleSaysTheSampleIsUnchanged) {
    TempDir dir;
    fs::create_directory(dir.file("small"));
    if (::mount("tmpfs", dir.file("small").c_str(), "tmpfs", 0, "size=1024k") != 0)
        GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    const std::string bytes = ramp(600000);
    dir.write("big.raw", bytes);
    dir.write("script.txt", "wait 100\n" + button(kCmdDouble) + "wait 300\nshot " + dir.file("refused.png") + "\n" +
                                key(13) + "wait 100\n" + key(kSaveC) + "wait 100\ntype y\nwait 500\n");
    // No memory for samples: the swap file on the small disk holds them.
    auto r = testsupport::run_program(
        {"--headless", "--memory", "0", "--script", dir.file("script.txt"), "/T", "../big.raw"}, dir.file("small"));
    ::umount(dir.file("small").c_str());
    EXPECT_EQ(r.exit_code, 0) << r.output;
    auto refused = shot(dir, "refused.png");
    EXPECT_TRUE(image_shows(refused, "Out of memory! Operation aborted."));
    EXPECT_TRUE(image_shows(refused, "The sample is unchanged."));
    EXPECT_FALSE(image_shows(refused, "corrupted"));
    EXPECT_EQ(samplebytes(dir.file("big.raw")), bytes);
}

}  // namespace
