// The program as the desktop starts it: from its entry, in the user's home.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "flow.h"

namespace {

using namespace flow;
namespace fs = std::filesystem;

// A home, the two XDG folders and a music folder of the test's own, each with a file the disk
// box shows when it opens there, and a PATH holding only the xdg-user-dir the test writes.
struct UserFolders {
    TempDir dir;
    std::string home = dir.file("home"), config = dir.file("config"), cache = dir.file("cache"),
                music = dir.file("music"), bin = dir.file("bin");

    UserFolders() {
        for (const std::string& d : {home, config, cache, music, bin}) fs::create_directory(d);
        dir.write("home/inhome.wav", ramp(100));
        dir.write("music/inmusic.wav", ramp(100));
    }
    // xdg-user-dir as a shell script's body; "@MUSIC@" stands for the music folder.
    void userdir(std::string body) const {
        for (size_t at; (at = body.find("@MUSIC@")) != std::string::npos;) body.replace(at, 7, music);
        dir.write("bin/xdg-user-dir", "#!/bin/sh\n" + body + "\n");
        ::chmod(dir.file("bin/xdg-user-dir").c_str(), 0755);
    }
    // Runs the program in the home, as the desktop entry does, with the script and arguments.
    testsupport::RunResult run(const std::string& script, const std::vector<std::string>& args) const {
        dir.write("script.txt", script);
        std::vector<std::string> all{"--headless", "--script", dir.file("script.txt"), "/T"};
        all.insert(all.end(), args.begin(), args.end());
        std::string wrapper = "env HOME='" + home + "' XDG_CONFIG_HOME='" + config + "' XDG_CACHE_HOME='" + cache +
                              "' PATH='" + bin + "'";
        return testsupport::run_program(all, home, "", wrapper);
    }
};

std::vector<std::string> names(const std::string& folder) {
    std::vector<std::string> all;
    for (const auto& e : fs::directory_iterator(folder)) all.push_back(e.path().filename().string());
    std::sort(all.begin(), all.end());
    return all;
}

struct Start {
    const char* name;
    std::vector<std::string> args;  // "--desktop", as the desktop entry passes it, or nothing
    const char* userdir;            // xdg-user-dir's body; null: there is none
    const char* listed;             // the file the disk box shows first
    std::vector<std::string> home_after;
};

const std::vector<std::string> kHomeAsItWas{"inhome.wav"};

class DesktopStart : public ::testing::TestWithParam<Start> {};

// Started from the desktop entry the settings and the swap file go to the XDG folders and the
// disk box opens in the music folder the desktop names, else in the home; nothing is left in
// the home. Started from a terminal nothing changes.
TEST_P(DesktopStart, PlacesItsFilesAndTheDiskBox) {
    const Start& c = GetParam();
    UserFolders desk;
    if (c.userdir) desk.userdir(c.userdir);
    auto r = desk.run("wait 100\n" + button(kCmdSaveSettings) + "wait 100\nshot " + desk.dir.file("up.png") + "\n",
                      c.args);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.output.find("FATAL"), std::string::npos) << r.output;
    auto up = shot(desk.dir, "up.png");
    EXPECT_EQ(image_text(up, 62, 81, 12), std::string(c.listed) + std::string(12 - std::strlen(c.listed), ' '));
    EXPECT_EQ(names(desk.home), c.home_after);
    bool desktop = !c.args.empty();
    EXPECT_EQ(fs::exists(desk.config + "/korvante/KORVANTE.SET"), desktop) << "Save settings wrote there";
    EXPECT_EQ(fs::is_directory(desk.cache + "/korvante"), desktop) << "the swap file's folder";
    if (desktop) {
        EXPECT_TRUE(fs::is_empty(desk.cache + "/korvante")) << "the swap file is gone";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, DesktopStart,
    ::testing::Values(
        Start{"MusicFolderNamed", {"--desktop"}, "[ \"$1\" = MUSIC ] && echo '@MUSIC@'", "inmusic.wav", kHomeAsItWas},
        Start{"NamedFolderMissing", {"--desktop"}, "echo '@MUSIC@/gone'", "inhome.wav", kHomeAsItWas},
        Start{"UserDirFails", {"--desktop"}, "exit 1", "inhome.wav", kHomeAsItWas},
        Start{"NoUserDir", {"--desktop"}, nullptr, "inhome.wav", kHomeAsItWas},
        Start{"FromATerminal", {}, "echo '@MUSIC@'", "inhome.wav", {"KORVANTE.SET", "inhome.wav"}}),
    [](const auto& i) { return std::string(i.param.name); });

// What the memory box shows of a sample, and the title after "Upper:" (0) or "Lower:" (1): the
// file and the sample's number.
std::string memorybox(const testsupport::Image& image, int sample) { return image_text(image, 45, 81 + sample, 9); }
std::string title(const testsupport::Image& image, int window) {
    return image_text(image, window == 0 ? 10 : 47, 22, 30);
}

// Files dropped together load in the order dropped, each shown in the active window in turn;
// the ones before stay in memory. Sample 1 (NoName) fills the lower window, 2 the upper.
TEST(DropFlow, DroppedFilesLoadInOrderIntoTheActiveWindow) {
    TempDir dir;
    dir.write("a.smp", ramp(300));
    dir.write("b.smp", ramp(500));
    auto r = run_script(
        dir, "type [\ndrop " + dir.file("a.smp") + "\ndrop " + dir.file("b.smp") + "\nwait 100\nshot dropped.png\n",
        {"/T"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    auto dropped = shot(dir, "dropped.png");
    EXPECT_EQ(memorybox(dropped, 3), "a.smp    ");
    EXPECT_EQ(memorybox(dropped, 4), "b.smp    ");
    EXPECT_NE(title(dropped, 0).find("(4)"), std::string::npos) << title(dropped, 0);
    EXPECT_NE(title(dropped, 1).find("NoName (1)"), std::string::npos) << title(dropped, 1);
    EXPECT_EQ(infovalue(infoline(dropped, 0), "Size"), 500);
}

// A folder dropped on the window opens in the disk box and loads nothing.
TEST(DropFlow, ADroppedFolderOpensInTheDiskBox) {
    TempDir dir;
    fs::create_directory(dir.file("sounds"));
    dir.write("sounds/c.smp", ramp(100));
    dir.write("outside.smp", ramp(100));
    // The program works in the folder from then on: the shot is named from the test's.
    auto r = run_script(dir, "drop " + dir.file("sounds") + "\nwait 100\nshot " + dir.file("dropped.png") + "\n",
                        {"/T"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    auto dropped = shot(dir, "dropped.png");
    EXPECT_EQ(image_text(dropped, 62, 81, 12), "c.smp       ");
    EXPECT_EQ(memorybox(dropped, 3), "         ");
}

// Drops that come while a dialog is open wait until it ends, and then each other: a file
// that cannot be loaded says so, and the next drop loads once that message is answered.
TEST(DropFlow, DropsWaitForTheOpenDialog) {
    TempDir dir;
    dir.write("a.smp", ramp(300));
    auto r = run_script(dir,
                        key(27) + "wait 100\ndrop " + dir.file("gone.smp") + "\ndrop " + dir.file("a.smp") +
                            "\nwait 100\nshot asking.png\ntype n\nwait 100\nshot missing.png\n" + key(13) +
                            "wait 100\nshot loaded.png\n",
                        {"/T"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    auto asking = shot(dir, "asking.png");
    EXPECT_TRUE(image_shows(asking, "Are you sure you want to quit?"));
    EXPECT_EQ(memorybox(asking, 3), "         ");
    auto missing = shot(dir, "missing.png");
    EXPECT_TRUE(image_shows(missing, "File not found: " + dir.file("gone.smp").substr(0, 20)));
    EXPECT_EQ(memorybox(missing, 3), "         ");
    auto loaded = shot(dir, "loaded.png");
    EXPECT_EQ(memorybox(loaded, 3), "a.smp    ");
    EXPECT_NE(title(loaded, 1).find("(3)"), std::string::npos) << title(loaded, 1);
    EXPECT_EQ(infovalue(infoline(loaded, 1), "Size"), 300);
}

}  // namespace
