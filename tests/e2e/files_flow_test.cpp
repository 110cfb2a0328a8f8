// Files and names as a Linux user meets them, the built program run in a temporary folder:
// what it refuses and in which words, what a save keeps of the file it replaces, long and
// UTF-8 names, an MP3 made by sox, a folder the user may not write, and a full disk.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "flow.h"

namespace {

using namespace flow;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr int kSaveC = 's', kNameLd = 'l', kOrderFile = 'T', kVarsPanel = 1086;

struct Refusal {
    const char* name;
    std::function<bool(const TempDir&)> setup;  // false: the machine cannot make what it needs
    std::vector<std::string> args;
    std::string script;  // up to the refusal, which the shot then shows
    std::string text;
};

bool fifo(const TempDir& dir, const std::string& name) { return ::mkfifo(dir.file(name).c_str(), 0600) == 0; }
// A device node of the test's own: the same device as the system's null device.
bool device(const TempDir& dir) { return ::mknod(dir.file("dev").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; }

std::vector<Refusal> refusals() {
    return {
        {"directory",
         [](const TempDir& d) { return ::mkdir(d.file("adir").c_str(), 0700) == 0; },
         {"adir"},
         "",
         "Cannot load a directory!"},
        {"fifo", [](const TempDir& d) { return fifo(d, "fifo"); }, {"fifo"}, "", "Not a regular file: fifo"},
        {"device", device, {"dev"}, "", "Not a regular file: dev"},
        {"settings fifo", [](const TempDir& d) { return fifo(d, "KORVANTE.SET"); }, {}, "", "/KORVANTE.SET"},
        {"saving settings over a fifo",
         [](const TempDir& d) { return fifo(d, "KORVANTE.SET"); },
         {},
         key(kKeyEnter) + "wait 100\n" + button(kCmdSaveSettings) + "wait 100\n",
         "File error while saving settings."},
        {"order file fifo",
         [](const TempDir& d) { return fifo(d, "order.ord"); },
         {},
         key(kOrderFile) + "type order.ord\n" + key(kKeyEnter) + "wait 100\n",
         "Not a regular file: order.ord"},
        {"order token is the swap file",
         [](const TempDir& d) {
             d.write("order.ord", "korvante.tmp");
             return true;
         },
         {},
         key(kOrderFile) + "type order.ord\n" + key(kKeyEnter) + "wait 100\n",
         "Cannot load the swap file: korvante.tmp"},
        {"save over a fifo",
         [](const TempDir& d) { return fifo(d, "fifo"); },
         {},
         savesample(1, "fifo"),
         "Not a regular file: fifo"},
        {"save over a device", device, {}, savesample(1, "dev"), "Not a regular file: dev"},
    };
}

TEST(FilesFlow, EachRefusalSaysWhyAndNothingHangsOrIsReplaced) {
    for (const Refusal& c : refusals()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (!c.setup(dir)) continue;  // mknod is not allowed here
        std::vector<std::string> args{"/T"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = run_script(dir, c.script + "shot refused.png\n" + key(kKeyEnter) + "wait 100\n", args);
        EXPECT_EQ(r.exit_code, 0) << r.output;
        EXPECT_TRUE(image_shows(shot(dir, "refused.png"), c.text)) << c.text;
        struct stat st;
        if (::lstat(dir.file("fifo").c_str(), &st) == 0) {
            EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO stays";
        }
        if (::lstat(dir.file("dev").c_str(), &st) == 0) {
            EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device stays";
        }
    }
}

TEST(FilesFlow, AnUnknownLongOptionIsRefused) {
    TempDir dir;
    auto r = testsupport::run_program({"--bogus", "--headless"}, dir.path());
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.output, "korvante: unknown option --bogus\n");
    EXPECT_TRUE(dir.list().empty());
}

struct Kept {
    const char* name;
    std::string file;                                  // the path on the command line
    std::string written;                               // the file the bytes must reach
    std::function<void(const TempDir&)> setup, check;  // setup after the file is written
    std::string listed;                                // the memory box's row, as the font shows it
};

std::vector<Kept> keptcases() {
    const std::string longname = std::string(251, 'x') + ".smp";
    auto nothing = [](const TempDir&) {};
    return {
        {"case", "tone.smp", "tone.smp", nothing,
         [](const TempDir& d) { EXPECT_FALSE(fs::exists(d.file("TONE.SMP"))); }, "tone.smp    "},
        {"symlink", "link.smp", "real/target.smp",
         [](const TempDir& d) { fs::create_symlink("real/target.smp", d.file("link.smp")); },
         [](const TempDir& d) {
             EXPECT_TRUE(fs::is_symlink(d.file("link.smp")));
             EXPECT_EQ(fs::read_symlink(d.file("link.smp")), "real/target.smp");
         },
         "link.smp    "},
        {"mode and owner", "private.smp", "private.smp",
         [](const TempDir& d) {
             ::chmod(d.file("private.smp").c_str(), 0640);
             if (::geteuid() == 0) {
                 EXPECT_EQ(::chown(d.file("private.smp").c_str(), kNobody, kNobody), 0);
             }
         },
         [](const TempDir& d) {
             struct stat st;
             ASSERT_EQ(::stat(d.file("private.smp").c_str(), &st), 0);
             EXPECT_EQ(st.st_mode & 07777, 0640u);
             if (::geteuid() == 0) {
                 EXPECT_EQ(st.st_uid, kNobody) << "root keeps the owner";
                 EXPECT_EQ(st.st_gid, kNobody);
             }
         },
         "private.smp "},
        {"longest name", longname, longname, nothing, nothing, std::string(11, 'x') + "\xaf"},
        {"utf-8 name", "caf\xc3\xa9.smp", "caf\xc3\xa9.smp", nothing, nothing, "caf\x82.smp    "},
    };
}

// SaveC over the file the sample came from: the bytes go where the file was, and the file
// keeps what it was; no temporary file stays behind.
TEST(FilesFlow, SavingOverAFileKeepsWhatItWas) {
    for (const Kept& c : keptcases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string bytes = ramp(3000);
        fs::create_directories(fs::path(dir.file(c.written)).parent_path());
        dir.write(c.written, bytes);
        c.setup(dir);
        std::vector<std::string> before = dir.list();
        auto r = run_script(dir, "wait 100\nshot loaded.png\n" + key(kSaveC) + "wait 100\ntype y\nwait 300\n",
                            {"/T", c.file});
        EXPECT_EQ(r.exit_code, 0) << r.output;
        EXPECT_EQ(image_text(shot(dir, "loaded.png"), 45, 82, 12), c.listed);
        EXPECT_EQ(samplebytes(dir.file(c.written)), bytes) << "header and bytes written";
        std::vector<std::string> after = dir.list();
        after.erase(std::remove(after.begin(), after.end(), "loaded.png"), after.end());
        after.erase(std::remove(after.begin(), after.end(), "script.txt"), after.end());
        before.erase(std::remove(before.begin(), before.end(), "script.txt"), before.end());
        EXPECT_EQ(after, before) << "no file added, none left behind";
        c.check(dir);
    }
}

// A sound file saved as 8-bit mono: the question says what it loses.
TEST(FilesFlow, TheOverwriteQuestionNamesWhatARicherFileLoses) {
    TempDir dir;
    ASSERT_EQ(std::system(("sox -n -r 22050 -b 16 -c 2 '" + dir.file("tone.wav") + "' synth 0.2 sine 440").c_str()), 0);
    auto r = run_script(dir, key(kSaveC) + "wait 100\nshot asked.png\ntype n\nwait 100\n", {"/T", "tone.wav"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    auto asked = shot(dir, "asked.png");
    EXPECT_TRUE(image_shows(asked, "Overwrite existing file?"));
    EXPECT_TRUE(image_shows(asked, "tone.wav holds 16-bit stereo; it will be written as 8-bit mono."));
}

// An MP3 from sox, its tag taken off: the name alone makes it sound, not 8-bit noise.
TEST(FilesFlow, AnUntaggedMp3LoadsAsSoundByItsName) {
    TempDir dir;
    ASSERT_EQ(std::system(("sox -n -r 22050 -c 1 '" + dir.file("tagged.mp3") + "' synth 1 sine 440").c_str()), 0);
    std::string mp3 = readfile(dir.file("tagged.mp3"));
    if (mp3.compare(0, 3, "ID3") == 0) {
        // The tag's size is four 7-bit bytes after the 10-byte header's first six.
        size_t size = size_t(mp3[6]) << 21 | size_t(mp3[7]) << 14 | size_t(mp3[8]) << 7 | size_t(mp3[9]);
        mp3 = mp3.substr(10 + size);
    }
    ASSERT_NE(mp3.compare(0, 3, "ID3"), 0);
    dir.write("tone.mp3", mp3);
    auto r = run_script(dir, key(kVarsPanel) + "wait 100\nshot loaded.png\n", {"/T", "tone.mp3"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    auto loaded = shot(dir, "loaded.png");
    EXPECT_TRUE(image_shows(loaded, "Samplerate: 22050 Hz"));
    long size = infovalue(infoline(loaded, 1), "Size");
    EXPECT_GE(size, 22050) << "a second of sound, not the file's " << mp3.size() << " bytes";
    EXPECT_LE(size, 22050 + 2 * 1152) << "at most the decoder's padding more";
}

// A folder in dir that the other user owns.
void nobodysfolder(const TempDir& dir, const std::string& name) {
    fs::create_directory(dir.file(name));
    EXPECT_EQ(::chown(dir.file(name).c_str(), kNobody, kNobody), 0);
}

// The program run as another user, from a copy in the test's folder (the build's own folder
// may be out of that user's reach), in folder, with dir's "home" as its home, the script
// written in dir, and env's settings.
testsupport::RunResult runasnobody(const TempDir& dir, const std::string& script, const std::string& folder,
                                   const std::vector<std::string>& files = {}, const std::string& env = "") {
    ::chmod(dir.path().c_str(), 0755);
    fs::create_directory(dir.file("home"));
    dir.write("script.txt", script);
    ::chmod(dir.file("script.txt").c_str(), 0644);
    fs::copy_file(KORVANTE_BINARY, dir.file("korvante"), fs::copy_options::overwrite_existing);
    ::chmod(dir.file("korvante").c_str(), 0755);
    std::string wrapper = "setpriv --reuid=" + std::to_string(kNobody) + " --regid=" + std::to_string(kNobody) +
                          " --clear-groups env -u XDG_CACHE_HOME -u XDG_CONFIG_HOME -u TMPDIR " + env + " HOME='" +
                          dir.file("home") + "' sh -c 'exec \"" + dir.file("korvante") + "\" \"$@\"'";
    std::vector<std::string> args{"--headless", "--script", dir.file("script.txt"), "/T"};
    args.insert(args.end(), files.begin(), files.end());
    return testsupport::run_program(args, folder, "", wrapper);
}

// Started in a folder the user may not write: the swap file goes to the user's cache folder
// and the settings to the config folder, and nothing is left in either but the settings.
TEST(FilesFlow, AReadOnlyFolderSendsTheSwapAndSettingsFilesToTheUsersFolders) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
    TempDir dir;
    nobodysfolder(dir, "home");
    fs::create_directory(dir.file("readonly"));
    auto r = runasnobody(dir,
                         "wait 100\n" + button(kCmdSaveSettings) + "wait 100\nshot " + dir.file("home/up.png") + "\n",
                         dir.file("readonly"));
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.output.find("FATAL"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_empty(dir.file("readonly")));
    EXPECT_TRUE(fs::is_directory(dir.file("home/.cache/korvante"))) << "the swap file's folder";
    EXPECT_TRUE(fs::is_empty(dir.file("home/.cache/korvante"))) << "the swap file is gone";
    EXPECT_TRUE(fs::exists(dir.file("home/.config/korvante/KORVANTE.SET"))) << "Save settings wrote there";
    EXPECT_GT(shot(dir, "home/up.png").width, 0);
}

// A file the user may write, in a folder the user may not: saved in place, where it used to
// give "Error opening file"; the copy of its old bytes is gone once the new ones are in.
TEST(FilesFlow, AWritableFileInAReadOnlyFolderIsSavedInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
    TempDir dir;
    nobodysfolder(dir, "home");
    fs::create_directory(dir.file("readonly"));
    const std::string bytes = ramp(3000);
    dir.write("readonly/x.smp", bytes);
    ASSERT_EQ(::chown(dir.file("readonly/x.smp").c_str(), kNobody, kNobody), 0);
    struct stat before, after;
    ASSERT_EQ(::stat(dir.file("readonly/x.smp").c_str(), &before), 0);
    auto r = runasnobody(
        dir, "wait 100\n" + key(kSaveC) + "wait 100\ntype y\nwait 300\nshot " + dir.file("home/saved.png") + "\n",
        dir.file("home"), {dir.file("readonly/x.smp")});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_FALSE(image_shows(shot(dir, "home/saved.png"), "Error opening file"));
    EXPECT_EQ(readfile(dir.file("readonly/x.smp")).size(), kHeader + bytes.size()) << "saved with its header";
    EXPECT_EQ(samplebytes(dir.file("readonly/x.smp")), bytes);
    ASSERT_EQ(::stat(dir.file("readonly/x.smp").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"home", "korvante", "readonly", "script.txt"}));
    std::vector<std::string> home;
    for (const auto& e : fs::directory_iterator(dir.file("home"))) home.push_back(e.path().filename().string());
    EXPECT_EQ(home, std::vector<std::string>{"saved.png"})
        << "the copy of the old bytes went from the swap file's folder";
}

// With the start folder and the home (so its cache folder) both out of the user's reach, the
// swap file goes to $TMPDIR, where start-up used to fail.
TEST(FilesFlow, NoWritableHomeSendsTheSwapFileToTheTemporaryFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
    TempDir dir;
    fs::create_directory(dir.file("home"));
    fs::create_directory(dir.file("readonly"));
    nobodysfolder(dir, "tmp");
    auto r = runasnobody(dir, "wait 100\n", dir.file("readonly"), {}, "TMPDIR='" + dir.file("tmp") + "'");
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.output.find("FATAL"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_empty(dir.file("tmp"))) << "the swap file went there and is gone";
    EXPECT_TRUE(fs::is_empty(dir.file("home")));
}

// Started in a folder that was deleted under it, the program works in the user's home.
TEST(FilesFlow, ADeletedStartFolderGivesTheUsersHome) {
    TempDir dir;
    fs::create_directory(dir.file("gone"));
    fs::create_directory(dir.file("home"));
    std::string wrapper = "env HOME='" + dir.file("home") + "' sh -c 'rm -rf \"$PWD\" && exec \"$0\" \"$@\"'";
    auto r = testsupport::run_program({"--headless", "/D", "/T"}, dir.file("gone"), "", wrapper);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("\nInfo: Homedir=<" + dir.file("home") + "/>"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_empty(dir.file("home"))) << "the swap file went there and is gone";
}

// A small file system of the test's own holds the swap file.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& path) : path_(path) {
        fs::create_directory(path_);
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=512k") == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount(path_.c_str());
    }
    bool mounted() const { return mounted_; }

private:
    std::string path_;
    bool mounted_ = false;
};

// The swap file fills its disk while a file loads: the load stops where the room ends, and
// every byte that came in is there when the sample is saved elsewhere.
TEST(FilesFlow, AFullDiskUnderTheSwapFileLosesNoLoadedByte) {
    TempDir dir;
    SmallDisk disk(dir.file("small"));
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    const std::string big = ramp(1 << 20);
    dir.write("big.raw", big);
    // NameLd shows even the part of a file it could load; SaveC then writes it over the file.
    dir.write("script.txt", key(kNameLd) + "type ../big.raw\n" + key(kKeyEnter) + "wait 300\nshot " +
                                dir.file("partial.png") + "\n" + key(kKeyEnter) + "wait 100\n" + key(kSaveC) +
                                "wait 100\ntype y\nwait 500\n");
    // No memory for samples: every chunk goes to the swap file.
    auto r = testsupport::run_program({"--headless", "--memory", "0", "--script", dir.file("script.txt"), "/T"},
                                      dir.file("small"));
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(
        image_shows(shot(dir, "partial.png"), "Sample not completetely loaded (not enough memory): ../big.raw"));
    EXPECT_EQ(readfile(dir.file("small/korvante.tmp")), "") << "the swap file is gone";
    const std::string saved = samplebytes(dir.file("big.raw"));
    ASSERT_GT(saved.size(), 100000u) << "the part that fitted";
    EXPECT_LT(saved.size(), big.size());
    EXPECT_EQ(saved, big.substr(0, saved.size())) << "no zeros where the data was";
}

}  // namespace
