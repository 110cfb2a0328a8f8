// The built program, run from the command line as a user runs it.
#include <gtest/gtest.h>

#include "support/run_program.h"

namespace {

using testsupport::run_program;
using testsupport::TempDir;

const std::string kBanner = "\nKorvante V3.0\n         \n\n";

TEST(Startup, HelpTextForEveryWayOfAsking) {
    for (const char* arg : {"/H", "/h", "/Help", "/?", "-h", "--help"}) {
        TempDir dir;
        auto r = run_program({"--headless", arg}, dir.path());
        EXPECT_EQ(r.exit_code, 0) << arg;
        EXPECT_EQ(r.output.rfind(kBanner + "syntax: KORVANTE [filename(s)...] [options...]\n", 0), 0u) << arg;
        EXPECT_NE(r.output.find("\t\t5 = Desert (VGA only)\n"), std::string::npos);
        EXPECT_TRUE(dir.list().empty()) << "nothing is started for the help text";
    }
}

TEST(Startup, DebugLinesInOrderAndNoSwapFileLeft) {
    TempDir dir;
    auto r = run_program({"--headless", "/D", "/T"}, dir.path());
    EXPECT_EQ(r.exit_code, 0);
    std::string home = dir.path() + "/";
    size_t at = 0;
    for (std::string line : {"\nInfo: Homedir=<" + home + ">", std::string("\nInit: virtual memory manager"),
                             std::string("\nInit: tables & clipboard"), std::string("\nPress a key to continue..."),
                             std::string("\nReset: virtual memory manager"), std::string("Exit to DOS.\n\n")}) {
        size_t found = r.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in " << r.output;
        at = found + line.size();
    }
    EXPECT_TRUE(dir.list().empty());
}

TEST(Startup, UnknownOptionsAreNeitherOptionsNorFiles) {
    TempDir dir;
    auto r = run_program({"--headless", "/X", "/T"}, dir.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.output.find("not found"), std::string::npos) << r.output;
}

}  // namespace

namespace {

TEST(Startup, MissingFileIsReportedAndStartUpGoesOn) {
    testsupport::TempDir dir;
    dir.write("kick.smp", std::string(100, '\x80'));
    auto r = testsupport::run_program({"--headless", "/T", "nofile.smp", "kick.smp", "KICK.SMP"}, dir.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.output.find("File not found: nofile.smp"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("File KICK.SMP is already in memory."), std::string::npos) << r.output;
    EXPECT_EQ(dir.list(), std::vector<std::string>{"kick.smp"});
}

}  // namespace
