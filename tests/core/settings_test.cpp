// The settings file read back and written out, in a temporary home directory.
#include "core/settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "driver/zstate.h"
#include "gui/buttons.h"
#include "model/config.h"
#include "support/dialog_script.h"
#include "support/store_fixture.h"

namespace {

// Every switch the other way from its start value: loopplay, emphasis, areamirror, zpassthru,
// debugmode, scopehold, digwait, saveheader, savepacked, the mark, fromcursor.
const std::string kTurned("\x00\x03\x00\x00\x01\x01\x01\x01\x00\x00\x01\xFE\x01", 13);
const std::string kStart("\x00\x03\x01\x01\x00\x00\x00\x00\x01\x01\x00\xFE\x00", 13);

class SettingsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        buttonsinit();
        startvalues();
        dialogs.reset();
    }
    void TearDown() override {
        startvalues();
        StoreTest::TearDown();
    }
    static void startvalues() {
        switches.loopplay = switches.emphasis = switches.digwait = switches.saveheader = 1;
        switches.areamirror = switches.debugmode = switches.scopehold = switches.savepacked = switches.fromcursor = 0;
        zstate.zpassthru = 0;
    }
    std::string settingsfile() const {
        std::ifstream in(home.file("KORVANTE.SET"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// A file cut short sets the switches it holds; those it does not reach keep their start
// values, where a missing byte used to turn its switch on. Saving then writes them all.
TEST_F(SettingsTest, AShortFileLeavesTheSwitchesItDoesNotReach) {
    for (size_t length = 2; length <= kTurned.size(); ++length) {
        SCOPED_TRACE(length);
        startvalues();
        home.write("KORVANTE.SET", kTurned.substr(0, length));
        ASSERT_EQ(readsettings(), SettingsRead::Read);
        ASSERT_EQ(writesettings(), SettingsWrite::Written);
        EXPECT_EQ(settingsfile(), kTurned.substr(0, length) + kStart.substr(length));
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(home.list(), std::vector<std::string>{"KORVANTE.SET"}) << "no temporary file stays behind";
}

// A write that fails part way keeps the file saved before; it used to be cut to the bytes
// that got through.
TEST_F(SettingsTest, AFailedWriteKeepsTheOldFile) {
    home.write("KORVANTE.SET", kTurned);
    constexpr rlim_t kFewBytes = 5;
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldsignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = kFewBytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const SettingsWrite result = writesettings();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldsignal);
    EXPECT_EQ(result, SettingsWrite::Failed);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"File error while saving settings."});
    EXPECT_EQ(settingsfile(), kTurned);
    EXPECT_EQ(home.list(), std::vector<std::string>{"KORVANTE.SET"});
}

// The settings file reached through a symbolic link or with a second name is written where it
// is, keeping the link, the other name and its private mode; it used to become a plain file.
TEST_F(SettingsTest, SavingKeepsLinksAndTheMode) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        void (*place)(const std::string& real, const std::string& set);
    } cases[] = {
        {"symbolic link", [](const std::string& real, const std::string& set) { fs::create_symlink(real, set); }},
        {"hard link",
         [](const std::string& real, const std::string& set) { ASSERT_EQ(::link(real.c_str(), set.c_str()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir elsewhere;
        const std::string real = elsewhere.file("settings");
        elsewhere.write("settings", kStart);
        ::chmod(real.c_str(), 0600);
        c.place(real, home.file("KORVANTE.SET"));
        switches.loopplay = 0;
        ASSERT_EQ(writesettings(), SettingsWrite::Written);
        switches.loopplay = 1;
        std::ifstream in(real, std::ios::binary);
        std::string written(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(written[2], '\0') << "the bytes reached the real file";
        struct stat st;
        ASSERT_EQ(::stat(real.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(::lstat(home.file("KORVANTE.SET").c_str(), &st), 0);
        EXPECT_EQ(S_ISLNK(st.st_mode), c.place == cases[0].place);
        EXPECT_EQ(home.list(), std::vector<std::string>{"KORVANTE.SET"});
        EXPECT_EQ(elsewhere.list(), std::vector<std::string>{"settings"});
        std::filesystem::remove(home.file("KORVANTE.SET"));
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SettingsTest, ALinkLoopIsRefusedInItsOwnWords) {
    std::filesystem::create_symlink("KORVANTE.SET", home.file("KORVANTE.SET"));
    EXPECT_EQ(writesettings(), SettingsWrite::Failed);
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"The links of " + home.file("KORVANTE.SET") + " lead round in a circle."});
    EXPECT_TRUE(std::filesystem::is_symlink(home.file("KORVANTE.SET")));
}

}  // namespace
