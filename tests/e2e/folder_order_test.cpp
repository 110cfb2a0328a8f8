// The folder-order check refuses an include that reaches up, and passes the tree as it is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <string>

#include "support/run_program.h"

namespace {

using testsupport::TempDir;

int check(const std::string& tree, const std::string& layers) {
    return testsupport::run_script(KORVANTE_LAYER_CHECK, tree + " " + layers);
}

struct OrderCase {
    const char* name;
    const char* store_includes;  // what store/a.cpp includes, with gui/ above it and model/ below
    int exit_code;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class FolderOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(FolderOrder, IncludesPointDownOnly) {
    const OrderCase& c = GetParam();
    TempDir tree;
    for (const char* dir : {"model", "store", "gui"}) mkdir(tree.file(dir).c_str(), 0755);
    tree.write("model/m.h", "#pragma once\n");
    tree.write("gui/g.h", "#pragma once\n#include \"store/a.h\"\n");
    tree.write("store/a.h", "#pragma once\n");
    tree.write("store/a.cpp", c.store_includes);
    EXPECT_EQ(check(tree.path(), "model store gui"), c.exit_code);
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderOrder,
                         ::testing::Values(OrderCase{"Down", "#include \"store/a.h\"\n#include \"model/m.h\"\n", 0},
                                           OrderCase{"Up", "#include \"model/m.h\"\n#include \"gui/g.h\"\n", 1},
                                           OrderCase{"UpWithSpaces", "  #  include \"gui/g.h\"\n", 1},
                                           OrderCase{"SystemHeader", "#include <gui/g.h>\n", 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(FolderOrderOfTheProgram, HoldsForTheWholeTree) { EXPECT_EQ(check(KORVANTE_SOURCE_DIR, KORVANTE_LAYERS), 0); }

}  // namespace
