// The demo that `make run` starts on, the title line of --version, and what `make install` puts
// under its prefix.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "files/samplefiles.h"
#include "store/state.h"
#include "support/png_read.h"
#include "support/run_program.h"
#include "support/store_fixture.h"

namespace {

using testsupport::run_program;
using testsupport::TempDir;

const std::string kDemo = KORVANTE_DEMO_DIR;

std::string readfile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(Version, PrintsTheTitleLineAndStartsNothing) {
    for (std::vector<std::string> args : {std::vector<std::string>{"--version"}, {"--headless", "--version", "/T"}}) {
        TempDir dir;
        auto r = run_program(args, dir.path());
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.output, "Korvante V3.0\n");
        EXPECT_TRUE(dir.list().empty());
    }
}

TEST(Demo, SamplesAreAudibleEightBitMonoAndEndInSilence) {
    for (const char* name : {"kick.wav", "snare.wav", "hihat.wav"}) {
        SCOPED_TRACE(name);
        SF_INFO info;
        std::memset(&info, 0, sizeof info);
        SNDFILE* sf = sf_open((kDemo + "/" + name).c_str(), SFM_READ, &info);
        ASSERT_NE(sf, nullptr);
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.samplerate, 13000);
        std::vector<uint8_t> bytes(size_t(info.frames));
        EXPECT_EQ(sf_read_raw(sf, bytes.data(), info.frames), info.frames);
        sf_close(sf);
        ASSERT_FALSE(bytes.empty());
        auto [low, high] = std::minmax_element(bytes.begin(), bytes.end());
        EXPECT_GT(*high - *low, 100) << "loud enough to hear";
        EXPECT_EQ(bytes.back(), 128);
    }
}

// Every token of the order file is a demo sample, a pause or the restart sign at the end.
TEST(Demo, OrderFileNamesTheDemoSamples) {
    std::string text = readfile(kDemo + "/demo.ord");
    ASSERT_LE(text.size(), 1022u);
    std::istringstream words(text);
    std::vector<std::string> tokens{std::istream_iterator<std::string>(words), {}};
    ASSERT_GE(tokens.size(), 3u);
    EXPECT_EQ(tokens.back(), "*");
    EXPECT_NE(tokens.front(), "*");
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        if (t[0] == '?')
            EXPECT_GT(std::stoi(t.substr(1)), 0) << t;
        else
            EXPECT_TRUE(std::ifstream(kDemo + "/" + t).good()) << t;
    }
    EXPECT_EQ(text.find("  "), std::string::npos) << "tokens are one space apart";
}

class DemoLoadTest : public StoreTest {};

TEST_F(DemoLoadTest, SamplesLoadAtTheirRate) {
    start();
    ASSERT_TRUE(smpclip());
    for (const char* name : {"kick.wav", "snare.wav", "hihat.wav"}) {
        auto [loaded, s] = loadsample((kDemo + "/" + name).c_str());
        ASSERT_EQ(loaded, Load::Loaded) << name;
        EXPECT_EQ(store.SampleTable[s].Size, 3250);
        EXPECT_EQ(store.SampleTable[s].Header.Rate(), 13000);
    }
}

TEST(Demo, ProgramStartsOnItWithoutAMessage) {
    TempDir dir;
    for (const char* name : {"kick.wav", "snare.wav", "hihat.wav", "demo.ord"})
        dir.write(name, readfile(kDemo + "/" + name));
    auto r = run_program({"--headless", "/T", "kick.wav", "snare.wav"}, dir.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.output, "\nKorvante V3.0\n         \n\n");
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"demo.ord", "hihat.wav", "kick.wav", "snare.wav"}));
}

TEST(Install, ProgramManualPageAndDesktopEntryUnderThePrefix) {
    TempDir prefix;
    std::string command = std::string("'") + CMAKE_COMMAND + "' --install '" + KORVANTE_BUILD_DIR + "' --prefix '" +
                          prefix.path() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::string version = "'" + prefix.path() + "/bin/korvante' --version > '" + prefix.path() + "/out'";
    ASSERT_EQ(std::system(version.c_str()), 0);
    EXPECT_EQ(readfile(prefix.path() + "/out"), "Korvante V3.0\n");
    EXPECT_NE(readfile(prefix.path() + "/share/man/man1/korvante.1").find(".SH HEADLESS HOST"), std::string::npos);
    std::string entry = readfile(prefix.path() + "/share/applications/korvante.desktop");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_NE(entry.find("\nExec=korvante --desktop %F\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=korvante\n"), std::string::npos);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        testsupport::Image icon;
        EXPECT_TRUE(testsupport::read_png(prefix.path() + "/share/icons/hicolor/" + name + "/apps/korvante.png", icon))
            << name;
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
    }
    EXPECT_EQ(readfile(prefix.path() + "/share/icons/hicolor/scalable/apps/korvante.svg").rfind("<svg ", 0), 0u);
}

}  // namespace
