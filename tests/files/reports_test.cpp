#include "files_fixture.h"

namespace {

using ReportsTest = FilesTest;

TEST_F(ReportsTest, LoadMessages) {
    struct Case {
        Load result;
        const char* said;
        int returned;
    } cases[] = {
        {Load::Loaded, "", 0},
        {Load::Partial, "Sample not completetely loaded (not enough memory): a/b.smp\n", 1},
        {Load::NotFound, "File not found: a/b.smp\n", 1},
        {Load::NoSlot, "Can't load more samples.\n", 1},
        {Load::InMemory, "File a/b.smp is already in memory.\n", 1},
        {Load::Directory, "Cannot load a directory!\n", 1},
        {Load::NotRegular, "Not a regular file: a/b.smp\n", 1},
        {Load::SwapFile, "Cannot load the swap file: a/b.smp\n", 1},
    };
    for (const Case& c : cases) {
        int r = -9;
        EXPECT_EQ(messages([&] { r = loadreport(c.result, "a/b.smp"); }), c.said) << int(c.result);
        EXPECT_EQ(r, c.returned);
    }
}

TEST_F(ReportsTest, SaveMessages) {
    struct Case {
        Saved result;
        const char* said;
        int returned;
    } cases[] = {{Saved::Uncreatable, "Error opening file x.smp for writing.\n", 1},
                 {Saved::Unreachable, "", 1},
                 {Saved::NotWritten, "", 0},
                 {Saved::Written, "", 0}};
    for (const Case& c : cases) {
        int r = -9;
        EXPECT_EQ(messages([&] { r = savereport(c.result, "x.smp"); }), c.said) << int(c.result);
        EXPECT_EQ(r, c.returned);
    }
}

TEST_F(ReportsTest, LoadAndReport) {
    put("ok", {1, 2});
    LoadResult r;
    EXPECT_EQ(messages([&] { r = loadandreport(path("ok").c_str()); }), "");
    EXPECT_EQ(r, (LoadResult{Load::Loaded, 1}));
    EXPECT_EQ(messages([&] { r = loadandreport("nothing here"); }), "File not found: nothing here\n");
    EXPECT_EQ(r, (LoadResult{Load::NotFound}));
    EXPECT_EQ(messages([&] { r = loadandreport(path("ok").c_str()); }),
              "File " + path("ok") + " is already in memory.\n");
    EXPECT_EQ(r, (LoadResult{Load::InMemory}));
}

}  // namespace
