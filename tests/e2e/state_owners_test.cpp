// The owners check refuses a write to a record another folder owns, and passes the tree as it is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "support/run_program.h"

namespace {

using testsupport::TempDir;

int check(const std::string& tree, const std::string& table, const std::string& folders) {
    std::string command = std::string("sh ") + KORVANTE_OWNER_CHECK + " " + tree + " " + table + " " + folders +
                          " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct WriteCase {
    const char* name;
    // A line of store/a.cpp; gui/ owns `rec`, store/ owns `rec.mine`, gui/ `part.kept` of a
    // record `part` that has no owner of its own, and gui/ `part.rows.sel` of a field
    // `part.rows` that has none either; a `Row` is a slot of `part.rows`; gui/ owns `kept.x`
    // of a record `kept` that store/ holds.
    const char* store_line;
    int exit_code;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class StateOwners : public ::testing::TestWithParam<WriteCase> {};

TEST_P(StateOwners, OnlyTheOwnerWrites) {
    const WriteCase& c = GetParam();
    TempDir tree;
    for (const char* dir : {"model", "store", "gui"}) mkdir(tree.file(dir).c_str(), 0755);
    tree.write("owners",
               "# who writes what\nrec gui\nrec.mine store\npart.kept gui\npart.rows.sel gui\n"
               "type Row part.rows\nkept.x gui\nheld kept store\n");
    tree.write("model/m.cpp", "void f() { rec.a = 1; }\n");
    tree.write("gui/g.cpp", "void g() { rec.a = 1; ++rec.b; }\n");
    tree.write("store/a.cpp", std::string("void h() {\n") + c.store_line + "\n}\n");
    EXPECT_EQ(check(tree.path(), tree.file("owners"), "model store gui"), c.exit_code);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateOwners,
    ::testing::Values(
        WriteCase{"Reads", "int x = rec.a + rec.b[2]; if (rec.a == 1 || rec.b <= 2 || rec.c != 0) x = 0;", 0},
        WriteCase{"OwnField", "rec.mine = 3; rec.mine[1] += 2;", 0}, WriteCase{"Assigns", "rec.a = 1;", 1},
        WriteCase{"OrsIn", "rec.flags[1] |= 4;", 1}, WriteCase{"ChainedAfterOwnField", "rec.mine = rec.a = 0;", 1},
        WriteCase{"Increments", "--rec.a; rec.b++;", 1}, WriteCase{"SubField", "rec.slot[2].size = 0;", 1},
        WriteCase{"TakesReference", "for (int& v : rec.list) v = 0;", 1},
        WriteCase{"ConstReference", "for (const int& v : rec.list) (void)v;", 0},
        WriteCase{"OtherObjectsField", "slot.rec.a = 1; p->rec.a = 2; myrec.a = 3;", 0},
        WriteCase{"Comment", "// rec.a = 1 once", 0},
        WriteCase{"UnlistedFieldOfAPartRecord", "part.other[2].x = 1;", 0},
        WriteCase{"ListedFieldOfAPartRecord", "part.kept[2].x = 1;", 1},
        WriteCase{"ReferenceToAListedField", "auto& k = part.kept[0];", 1},
        WriteCase{"ListedSubfield", "part.rows[3].sel = 1;", 1},
        WriteCase{"IncrementsAListedSubfield", "++part.rows[3].sel;", 1},
        WriteCase{"ListedSubfieldIndexedByAnotherRecord", "part.rows[rec.a].sel += 2;", 1},
        WriteCase{"UnlistedSubfield", "part.rows[3].size = 1; part.rows[3].sel2 = 0;", 0},
        WriteCase{"ListedSubfieldRead", "int x = part.rows[3].sel; if (part.rows[1].sel == x) x = 0;", 0},
        WriteCase{"ThroughAReference", "Slot& s = part.rows[2];\n    s.sel = 0;", 1},
        WriteCase{"ThroughAPointer", "Slot* p = &part.rows[i];\n    if (p) p->sel += 1;", 1},
        WriteCase{"ThroughAReferenceInALoop", "for (Slot& s : part.rows) s.sel = 0;", 1},
        WriteCase{"AReferenceTakenThroughAReference", "Slot& s = part.rows[2];\n    int& n = s.sel;", 1},
        WriteCase{"ReadsThroughAReference", "Slot& s = part.rows[2];\n    int x = s.sel;\n    if (s.sel <= x) f(s);",
                  0},
        WriteCase{"ThroughAReferenceOfASlotType", "Row& r = pick();\n    ++r.sel;", 1},
        WriteCase{"ThroughAPointerOfASlotType", "Row* r = pick();\n    r->sel = 1;", 1},
        WriteCase{"OtherFieldsOfASlotType", "Row& r = pick();\n    r.size = 1;", 0},
        WriteCase{"AReferenceEndsWithItsFunction",
                  "Slot& s = part.rows[2];\n}\nvoid k() {\n    Slot s;\n    s.sel = 0;", 0},
        WriteCase{"TheHoldersWrite", "kept.x = 1;\n    kept.y[2] = 0;", 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(StateOwnersOfTheProgram, HoldForTheWholeTree) {
    EXPECT_EQ(check(KORVANTE_SOURCE_DIR, KORVANTE_OWNERS, KORVANTE_LAYERS), 0);
}

}  // namespace
