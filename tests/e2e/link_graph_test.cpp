// The link check refuses a folder whose target links other folders than its sources include,
// and passes the tree as it is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <string>

#include "support/run_program.h"

namespace {

using testsupport::TempDir;

int check(const std::string& tree, const std::string& folders) {
    return testsupport::run_script(KORVANTE_LINK_CHECK, tree + " " + folders);
}

void folders(TempDir& tree, std::initializer_list<const char*> dirs) {
    for (const char* dir : dirs) mkdir(tree.file(dir).c_str(), 0755);
}

struct LinkCase {
    const char* name;
    const char* store_links;     // the rest of CMakeLists.txt's line korvante_library(korvante_store store
    const char* store_includes;  // what store/a.cpp includes
    int exit_code;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkGraph : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkGraph, LinksAreTheIncludes) {
    const LinkCase& c = GetParam();
    TempDir tree;
    folders(tree, {"model", "store", "gui"});
    tree.write("CMakeLists.txt", std::string("# one library per folder\nkorvante_library(korvante_model model)\n") +
                                     "korvante_library(korvante_store store" + c.store_links +
                                     "\nkorvante_library(korvante_gui gui korvante_store)\n");
    tree.write("model/m.h", "#pragma once\n");
    tree.write("store/a.h", "#pragma once\n");
    tree.write("store/a.cpp", c.store_includes);
    tree.write("gui/g.cpp", "#include \"store/a.h\"\n");
    EXPECT_EQ(check(tree.path(), "model store gui"), c.exit_code);
}

const char* const kModel = "#include \"store/a.h\"\n#include \"model/m.h\"\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkGraph,
    ::testing::Values(LinkCase{"Matches", " korvante_model)", kModel, 0}, LinkCase{"IncludesUnlinked", ")", kModel, 1},
                      LinkCase{"LinksUnincluded", " korvante_model)", "#include \"store/a.h\"\n", 1},
                      LinkCase{"OverLinesWithComments",
                               "  # its own (sources)\n  korvante_model # the records\n  Threads::Threads)", kModel, 0},
                      LinkCase{"CommentedOut", ")  # korvante_model", kModel, 1},
                      LinkCase{"LinkedLater", ")\ntarget_link_libraries(korvante_store PUBLIC korvante_model)", kModel,
                               0},
                      LinkCase{"LinksItsOwnOnly", " PkgConfig::SNDFILE)", "#include \"store/a.h\"\n", 0},
                      LinkCase{"IncludeWithSpaces", ")", "  #  include \"model/m.h\"\n", 1},
                      LinkCase{"SystemHeader", ")", "#include <model/m.h>\n", 0}),
    [](const auto& i) { return std::string(i.param.name); });

// An executable's folder is checked as a library's is, and a folder must have a target.
TEST(LinkGraphTargets, ExecutablesAndFoldersWithoutATarget) {
    TempDir tree;
    folders(tree, {"model", "app", "edit"});
    tree.write("model/m.h", "#pragma once\n");
    tree.write("app/main.cpp", "#include \"model/m.h\"\n");
    const std::string model = "korvante_library(korvante_model model)\n";
    tree.write("CMakeLists.txt", model + "add_executable(prog app/main.cpp)\n");
    EXPECT_EQ(check(tree.path(), "model app"), 1);
    tree.write("CMakeLists.txt",
               model + "add_executable(prog app/main.cpp)\ntarget_link_libraries(prog PRIVATE korvante_model)\n");
    EXPECT_EQ(check(tree.path(), "model app"), 0);
    tree.write("edit/e.cpp", "#include \"model/m.h\"\n");
    EXPECT_EQ(check(tree.path(), "model app edit"), 1);
}

// A folder's own folders are targets of their own: host/sdl includes host/headless.
TEST(LinkGraphTargets, TheDeepestTargetFolderOwnsAFile) {
    TempDir tree;
    folders(tree, {"host", "host/sdl", "host/headless"});
    tree.write("host/headless/h.h", "#pragma once\n");
    tree.write("host/sdl/s.cpp", "#include \"host/headless/h.h\"\n#include \"host/sdl/s.h\"\n");
    tree.write("host/sdl/s.h", "#pragma once\n");
    const std::string headless = "korvante_library(korvante_headless host/headless)\n";
    tree.write("CMakeLists.txt", headless + "korvante_library(korvante_sdl host/sdl)\n");
    EXPECT_EQ(check(tree.path(), "host"), 1);
    tree.write("CMakeLists.txt", headless + "korvante_library(korvante_sdl host/sdl korvante_headless)\n");
    EXPECT_EQ(check(tree.path(), "host"), 0);
}

TEST(LinkGraphOfTheProgram, FollowsTheIncludesForTheWholeTree) {
    EXPECT_EQ(check(KORVANTE_SOURCE_DIR, std::string(KORVANTE_LAYERS) + " host"), 0);
}

}  // namespace
