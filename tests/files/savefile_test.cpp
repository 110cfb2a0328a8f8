// What a save keeps of the file it writes: hard links and their inode, a copy of the old bytes
// while it writes in place, the leftovers of saves that ended midway, and link loops.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "files/writer.h"
#include "files_fixture.h"
#include "model/config.h"

namespace {

namespace fs = std::filesystem;

class SaveFileTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        switches.saveheader = 0;
    }
    Saved save(const std::string& name, const Bytes& bytes) {
        int s = withbytes(bytes);
        return writesamplefile(SaveJob{s, path(name), path(name), 0, int32_t(bytes.size()), false, false});
    }
    ino_t inode(const std::string& name) const {
        struct stat st {};
        ::stat(path(name).c_str(), &st);
        return st.st_ino;
    }
    std::string backupof(const std::string& name) const { return "." + name + ".~old-" + std::to_string(inode(name)); }
};

// Every name of the file shows the new bytes, a sound file's as a sample file's; the old
// bytes' copy is gone once they are in.
TEST_F(SaveFileTest, AFileWithOtherNamesIsWrittenInPlace) {
    for (const std::string name : {"old", "old.wav"}) {
        SCOPED_TRACE(name);
        put(name, Bytes(5000, 9));
        ASSERT_EQ(::link(path(name).c_str(), path("other").c_str()), 0);
        ino_t before = inode(name);
        Saved result = Saved::NotWritten;
        EXPECT_EQ(messages([&] { result = save(name, {1, 2, 3}); }), "");
        EXPECT_EQ(result, Saved::Written);
        Bytes saved = contents(name);
        if (name == "old")
            EXPECT_EQ(saved, (Bytes{1, 2, 3}));
        else
            EXPECT_EQ(std::string(saved.begin(), saved.begin() + 4), "RIFF");
        EXPECT_EQ(contents("other"), saved);
        EXPECT_EQ(inode(name), before);
        EXPECT_EQ(files.list(), (std::vector<std::string>{name, "other"}));
        fs::remove(path(name));
        fs::remove(path("other"));
    }
}

// A copy of the old bytes that a crash left behind is named, and stays as it was; the save
// goes on with a copy of its own, which goes again.
TEST_F(SaveFileTest, AnOldBytesCopyACrashLeftIsNamedAndKept) {
    put("old", {9, 9});
    ASSERT_EQ(::link(path("old").c_str(), path("other").c_str()), 0);
    const std::string kept = backupof("old");
    put(kept, {7, 7, 7});
    std::string said = messages([&] { EXPECT_EQ(save("old", {1}), Saved::Written); });
    EXPECT_NE(said.find("A save that did not finish left the old bytes of old in\n" + path(kept)), std::string::npos)
        << said;
    EXPECT_EQ(contents(kept), (Bytes{7, 7, 7}));
    EXPECT_EQ(contents("other"), (Bytes{1}));
    EXPECT_EQ(files.list(), (std::vector<std::string>{kept, "old", "other"}));
}

// A hundred leftovers of saves killed midway used to make the name unsavable; now those of
// ended processes go, and one a running save holds stays.
TEST_F(SaveFileTest, LeftoversOfEndedSavesGoAndNoneStopsASave) {
    put("old", {9});
    for (int i = 0; i < 100; ++i) put(".old.~" + std::to_string(i), {5});
    ASSERT_EQ(pc::dos_delete(path(".old.~42")), 0);
    int held = pc::dos_create_locked(path(".old.~42"));
    ASSERT_GE(held, 0);
    EXPECT_EQ(save("old", {1, 2}), Saved::Written);
    EXPECT_EQ(contents("old"), (Bytes{1, 2}));
    EXPECT_EQ(files.list(), (std::vector<std::string>{".old.~42", "old"}));
    pc::dos_close(held);
}

// Links that lead round in a circle are refused in their own words, and stay links.
TEST_F(SaveFileTest, ALinkLoopIsRefused) {
    fs::create_symlink("b", path("a"));
    fs::create_symlink("a", path("b"));
    int s = withbytes({1});
    smpsetfile(s, path("a"));
    Saved result = Saved::Written;
    EXPECT_EQ(messages([&] { result = savesample(s); }), "The links of " + path("a") + " lead round in a circle.\n");
    EXPECT_EQ(result, Saved::NotWritten);
    EXPECT_TRUE(fs::is_symlink(path("a")));
    EXPECT_TRUE(fs::is_symlink(path("b")));
    EXPECT_EQ(files.list(), (std::vector<std::string>{"a", "b"}));
}

// The store in EMS, so that only the saved file meets the file-size limit that stands in a full
// disk.
class SaveFileFullDiskTest : public SaveFileTest {
protected:
    int ems_pages() const override { return 16; }
};

// A write in place that fails part way puts the old bytes back in every name, and their copy
// goes.
TEST_F(SaveFileFullDiskTest, AFailedWriteInPlacePutsTheOldBytesBack) {
    const Bytes old(100, 9);
    put("old", old);
    ASSERT_EQ(::link(path("old").c_str(), path("other").c_str()), 0);
    int s = withbytes(Bytes(3 * kChunkBytes, 1));
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 3000;
    auto oldsignal = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    Saved result = Saved::Written;
    std::string said = messages([&] {
        result = writesamplefile(SaveJob{s, path("old"), path("old"), 0, 3 * kChunkBytes, false, false});
    });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldsignal);
    EXPECT_EQ(said, "File write error.\n");
    EXPECT_EQ(result, Saved::NotWritten);
    EXPECT_EQ(contents("old"), old);
    EXPECT_EQ(contents("other"), old);
    EXPECT_EQ(files.list(), (std::vector<std::string>{"old", "other"}));
}

}  // namespace
