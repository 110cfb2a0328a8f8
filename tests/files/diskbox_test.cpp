// The disk box's directory scan and entering directories, in a temporary directory that is
// the current one while the test runs.
#include "files/diskbox.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "files_fixture.h"
#include "model/app.h"
#include "pc/dos.h"

namespace {

const std::string kMark(1, kDirectoryMark);

class DiskBox : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        cwd = pc::dos_getcwd();
        ASSERT_EQ(pc::dos_chdir(files.path()), 0);
    }
    void TearDown() override {
        pc::dos_chdir(cwd);
        FilesTest::TearDown();
    }
    void mkdir(const std::string& name) const { ASSERT_EQ(::mkdir(files.file(name).c_str(), 0755), 0); }
    static std::vector<std::string> entries() {
        return std::vector<std::string>(disk.DiskEntries, disk.DiskEntries + disk.DiskCount);
    }
    // The drive entries that end every list that has room for them.
    static std::vector<std::string> drives() {
        std::vector<std::string> d = {kMark + "/"};
        std::string home = pc::dos_homedir();
        if (!home.empty() && home != "/" && pc::dos_is_directory(home)) d.push_back(kMark + "~");
        return d;
    }

    std::string cwd;
};

TEST_F(DiskBox, FilesSortedIgnoringCaseThenDirectoriesParentAndDrives) {
    for (const char* f : {"b.smp", "A.SMP", "c.Smp", "a.raw", "_x", ".hidden", "korvante.tmp", "KORVANTE.TMP",
                          "korvante-2.tmp", "korvante-x.tmp"})
        files.write(f, "x");
    mkdir("sub");
    mkdir("Alpha");
    mkdir(".git");
    ASSERT_EQ(::mkfifo(files.file("pipe").c_str(), 0600), 0);
    app.DiskSelection = 7;
    app.DiskTop = 3;
    app.ListsDirty = 0;
    diskscan();
    std::vector<std::string> want = {
        "_x", "a.raw", "A.SMP", "b.smp", "c.Smp", "korvante-x.tmp", kMark + "Alpha", kMark + "sub", kMark + ".."};
    for (const std::string& d : drives()) want.push_back(d);
    EXPECT_EQ(entries(), want);
    EXPECT_EQ(app.DiskSelection, 0);
    EXPECT_EQ(app.DiskTop, 0);
    EXPECT_EQ(app.ListsDirty, 3);
    EXPECT_TRUE(disk.DiskEntries[disk.DiskCount].empty()) << "the rest of the table is cleared";
}

// A directory with more entries than the table holds still lists the ways out of it: "..",
// the drives, then its subdirectories, and the first files (sorted) in the room left. (The
// files used to fill the table first, leaving no way out.)
TEST_F(DiskBox, ACrowdedDirectoryKeepsItsWaysOut) {
    struct Case {
        int files, directories;
    } cases[] = {{600, 1}, {510, 0}, {5, 600}};
    auto filename = [](int i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%03i.smp", i);
        return std::string(name);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.files) + " files, " + std::to_string(c.directories) + " directories");
        testsupport::TempDir dir;
        ASSERT_EQ(pc::dos_chdir(dir.path()), 0);
        for (int i = c.files - 1; i >= 0; --i) dir.write(filename(i), "");
        for (int i = 0; i < c.directories; ++i)
            ASSERT_EQ(::mkdir(dir.file("d" + std::to_string(1000 + i)).c_str(), 0755), 0);
        diskscan();
        ASSERT_EQ(pc::dos_chdir(files.path()), 0);
        std::vector<std::string> ways = {kMark + ".."};
        for (const std::string& d : drives()) ways.push_back(d);
        const int room = kDiskEntries - int(ways.size());
        const int directories = std::min(c.directories, room);
        const int listed = std::min(c.files, room - directories);
        ASSERT_EQ(disk.DiskCount, std::min(kDiskEntries, c.files + c.directories + int(ways.size())));
        const std::vector<std::string> all = entries();
        for (int i = 0; i < listed; ++i) ASSERT_EQ(all[size_t(i)], filename(i));
        for (int i = 0; i < directories; ++i)
            ASSERT_EQ(all[size_t(listed + i)], kMark + "d" + std::to_string(1000 + i));
        EXPECT_EQ(std::vector<std::string>(all.end() - int(ways.size()), all.end()), ways);
    }
}

TEST_F(DiskBox, EnteringADirectoryScansItAndSelectsTheLastEntry) {
    mkdir("sub");
    for (int i = 0; i < 20; ++i) files.write("sub/s" + std::to_string(10 + i) + ".smp", "");
    diskscan();
    ASSERT_EQ(disk.DiskEntries[0], kMark + "sub");
    EXPECT_EQ(diskenter(disk.DiskEntries[0].c_str()), Entered::Directory);
    EXPECT_EQ(pc::dos_getcwd(), files.path() + "/sub/");
    int count = 20 + 1 + int(drives().size());
    EXPECT_EQ(disk.DiskCount, count);
    EXPECT_EQ(app.DiskSelection, count - 1);
    EXPECT_EQ(app.DiskTop, count - 16);
    EXPECT_EQ(disk.DiskEntries[20], kMark + "..");
    EXPECT_EQ(diskenter((kMark + "..").c_str()), Entered::Directory);
    EXPECT_EQ(pc::dos_getcwd(), files.path() + "/");
    EXPECT_EQ(app.DiskTop, 0) << "few entries: the box starts at the top";
    EXPECT_EQ(app.DiskSelection, disk.DiskCount - 1);
}

TEST_F(DiskBox, TypedNames) {
    mkdir("sub");
    files.write("kick.smp", "x");
    constexpr Entered kFile = Entered::File, kMoved = Entered::Directory;
    struct {
        std::string name;
        Entered result;
        std::string where;
    } cases[] = {
        {"kick.smp", kFile, files.path() + "/"},    // a file
        {"nofile.smp", kFile, files.path() + "/"},  // nothing: treated as a file, so LOAD reports it
        {"", kFile, files.path() + "/"},
        {"C:", kFile, files.path() + "/"},  // no drive letters here
        {"c:", kFile, files.path() + "/"},
        {"sub", kMoved, files.path() + "/sub/"},  // typed directory names move too
        {"..", kMoved, files.path() + "/"},
        {files.path() + "/sub", kMoved, files.path() + "/sub/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(diskenter(c.name.c_str()), c.result) << c.name;
        EXPECT_EQ(pc::dos_getcwd(), c.where) << c.name;
    }
}

TEST_F(DiskBox, DriveEntriesGoToTheRootAndHome) {
    EXPECT_EQ(diskenter((kMark + "/").c_str()), Entered::Directory);
    EXPECT_EQ(pc::dos_getcwd(), "/");
    EXPECT_EQ(disk.DiskEntries[disk.DiskCount - int(drives().size())], kMark + "/")
        << "the root lists no \"..\" above it";
    if (drives().size() > 1) {
        EXPECT_EQ(diskenter("~"), Entered::Directory);
        std::string homedir = pc::dos_homedir();
        EXPECT_EQ(pc::dos_getcwd(), homedir.back() == '/' ? homedir : homedir + "/");
    }
}

TEST_F(DiskBox, LoadingAndSavingRescan) {
    files.write("old.smp", std::string(10, '\x80'));
    diskscan();
    ASSERT_EQ(disk.DiskEntries[0], "old.smp");
    auto [loaded, s] = loadsample("old.smp");
    ASSERT_EQ(loaded, Load::Loaded);
    smpsetfile(s, "new.smp");
    app.DiskSelection = 1;
    ASSERT_EQ(savesample(s), Saved::Written);
    EXPECT_EQ(disk.DiskEntries[0], "new.smp");
    EXPECT_EQ(disk.DiskEntries[1], "old.smp");
    EXPECT_EQ(app.DiskSelection, 0);
}

}  // namespace
