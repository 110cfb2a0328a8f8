// What is typed at SAVE AREA, RENAME, NameLd and the order-file prompt keeps its whole length:
// names of up to 255 bytes, paths with folders and a leading "~/", longer than the fields.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "e2e/undo_flow.h"

namespace {

using namespace flow;

std::string typed(const std::string& text) { return "wait 100\ntype " + text + "\n" + key(13) + "wait 300\n"; }
std::string memorybox(const testsupport::Image& image, int entry) { return image_text(image, 45, 81 + entry, 11); }

const std::string kForty = "a_sample_name_of_forty_characters_x.smp";
const std::string kLongest = std::string(251, 'n') + ".smp";
const std::string kDeep = "sub/folder/" + std::string(60, 'd') + ".smp";

TEST(LongNamesFlow, TypedNamesAndPathsKeepTheirLength) {
    struct Case {
        const char* name;
        std::string steps;
        std::string file;    // a file the steps write, from the test's folder
        size_t loaded;       // the size of the sample the lower window shows after, 0: not checked
        std::string listed;  // the start of memory box entry 3, empty: not checked
    } cases[] = {
        {"SAVE AREA", undoflow::area(0, 99) + button(kCmdSaveArea) + typed(kForty), kForty, 0, ""},
        {"RENAME then SAVE", memoryrow(1) + button(kCmdRename) + typed(kLongest) + savesample(1), kLongest, 0, ""},
        {"NameLd of a path", button(kCmdNameLoad) + typed(kDeep), "", 777, std::string(11, 'd')},
        {"NameLd from home", button(kCmdNameLoad) + typed("~/" + kDeep), "", 555, std::string(11, 'd')},
        {"order file from home", button(kCmdSmLoadFile) + typed("~/sub/folder/" + std::string(70, 'o') + ".ord"), "", 0,
         std::string(11, 'd')},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("tone.smp", ramp(1000));
        for (const char* folder : {"sub", "sub/folder", "home", "home/sub", "home/sub/folder"})
            ::mkdir(dir.file(folder).c_str(), 0700);
        dir.write(kDeep, ramp(777));
        dir.write("home/" + kDeep, ramp(555));
        dir.write("home/sub/folder/" + std::string(70, 'o') + ".ord", kDeep);
        auto r = run_script(dir, "wait 100\n" + c.steps + "shot after.png\n", {"tone.smp"},
                            "env HOME='" + dir.file("home") + "'");
        ASSERT_EQ(r.exit_code, 0) << c.name << r.output;
        auto after = shot(dir, "after.png");
        ASSERT_GT(after.width, 0) << c.name;
        EXPECT_TRUE(c.file.empty() || std::filesystem::exists(dir.file(c.file))) << c.name;
        EXPECT_EQ(c.loaded ? infovalue(infoline(after, 1), "Size") : 0, long(c.loaded)) << c.name;
        EXPECT_EQ(c.listed.empty() ? "" : memorybox(after, 3), c.listed) << c.name;
    }
}

}  // namespace
