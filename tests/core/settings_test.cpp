// The settings file read back and written out, in a temporary home directory.
#include "core/settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "core/state.h"
#include "driver/zstate.h"
#include "gui/buttons.h"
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
        loopplay = emphasis = digwait = saveheader = 1;
        areamirror = debugmode = scopehold = savepacked = fromcursor = 0;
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
        ASSERT_EQ(readsettings(), 0);
        ASSERT_EQ(writesettings(), 0);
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
    int result = writesettings();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldsignal);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"File error while saving settings."});
    EXPECT_EQ(settingsfile(), kTurned);
    EXPECT_EQ(home.list(), std::vector<std::string>{"KORVANTE.SET"});
}

}  // namespace
