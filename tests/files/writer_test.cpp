#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "files/writer.h"
#include "files_fixture.h"
#include "model/app.h"
#include "model/config.h"
#include "store/state.h"

namespace {

using WriterTest = FilesTest;

int32_t le32(const Bytes& b, size_t at) {
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}

// A signal with steps the packed code has exactly, so it survives packing unchanged; long
// enough to cross the writer's and the reader's 8192-byte blocks.
Bytes smooth(size_t n) {
    static const int steps[] = {1, 2, 4, 8, 14, 24, 45, 0, -45, -24, -14, -8, -4, -2, -1, 0};
    Bytes b(n);
    int v = 128;
    for (size_t i = 0; i < n; ++i) {
        b[i] = uint8_t(v);
        v += steps[i % 16];
    }
    return b;
}

class WriterTempTest : public WriterTest {
protected:
    // No file of the writer's own may be left next to the target.
    void TearDown() override {
        for (const std::string& name : files.list()) EXPECT_EQ(name.find(".~"), std::string::npos) << name;
        WriterTest::TearDown();
    }
};

TEST_F(WriterTempTest, WholeSampleHeaderByteForByte) {
    int s = withbytes(smooth(300));
    SampleHeader& h = store.SampleTable[s].Header;
    h.setLoopStart(11);
    h.setLoopEnd(222);
    h.setLoopSet(true);
    h.setRate(8000);
    h.bytes[13] = 0x5A, h.bytes[30] = 0x33, h.bytes[50] = 0x77;
    app.Samplerate = 22050;  // the sample's own rate is written, not the current one (once this)
    smpsetfile(s, path("out.smp"));
    ASSERT_EQ(savesample(s), Saved::Written);
    Bytes f = contents("out.smp");
    ASSERT_EQ(f.size(), 380u);
    EXPECT_EQ(f[0], 1);
    EXPECT_EQ(std::string(f.begin() + 1, f.begin() + 13), path("out.smp").substr(0, 12));
    EXPECT_EQ(f[13], 0x5A);
    EXPECT_EQ(f[14], 5);
    EXPECT_EQ(f[15], 0);
    EXPECT_EQ(le32(f, 16), 300);
    EXPECT_EQ(le32(f, 20), 11);
    EXPECT_EQ(le32(f, 24), 222);
    EXPECT_EQ(f[28], 64);
    EXPECT_EQ(f[29], 0);
    EXPECT_EQ(f[30], 0x33);
    EXPECT_EQ(f[31], 1);
    EXPECT_EQ(le32(f, 32), 8000);
    EXPECT_EQ(f[50], 0x77);
    EXPECT_EQ(std::string(f.begin() + 76, f.begin() + 80), "SCRS");
    EXPECT_EQ(Bytes(f.begin() + 80, f.end()), smooth(300));
}

TEST_F(WriterTempTest, ShortPathIsPaddedInTheNameField) {
    std::string here = pc::dos_getcwd();
    ASSERT_EQ(pc::dos_chdir(files.path()), 0);
    int s = withbytes({1});
    smpsetfile(s, "a.smp");
    EXPECT_EQ(savesample(s), Saved::Written);
    pc::dos_chdir(here);
    Bytes f = contents("a.smp");
    ASSERT_EQ(f.size(), 81u);
    EXPECT_EQ(Bytes(f.begin() + 1, f.begin() + 13), (Bytes{'a', '.', 's', 'm', 'p', 0, 0, 0, 0, 0, 0, 0}));
}

// A save after the user moved into another folder writes the file the sample came from, under
// the name it was known by; nothing lands in the folder that is current now.
TEST_F(WriterTempTest, AFolderChangeKeepsTheFileAndItsNameField) {
    std::string here = pc::dos_getcwd();
    ASSERT_EQ(pc::dos_chdir(files.path()), 0);
    int s = withbytes({1});
    smpsetfile(s, "a.smp");
    ASSERT_EQ(pc::dos_makedirs(path("sub")), 0);
    ASSERT_EQ(pc::dos_chdir("sub"), 0);
    Saved saved = savesample(s);
    pc::dos_chdir(here);
    EXPECT_EQ(saved, Saved::Written);
    EXPECT_EQ(pc::dos_facts(path("sub/a.smp")).kind, pc::FileKind::Missing);
    Bytes f = contents("a.smp");
    ASSERT_EQ(f.size(), 81u);
    EXPECT_EQ(Bytes(f.begin() + 1, f.begin() + 13), (Bytes{'a', '.', 's', 'm', 'p', 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(WriterTempTest, RoundTripsInEveryShape) {
    struct Case {
        bool header, packed;
        size_t size, loaded, filesize;
    } cases[] = {
        {false, false, 50001, 50001, 50001},
        {true, false, 50001, 50001, 50081},
        {true, true, 50000, 50000, 25080},
        {true, true, 50001, 50000, 25080},   // an odd last sample is not written
        {false, true, 40000, 20000, 20000},  // packed without header reads back as plain codes
        {true, false, 0, 0, 80},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        switches.saveheader = c.header;
        switches.savepacked = c.packed;
        int s = withbytes(smooth(c.size));
        std::string name = std::string("r").append(std::to_string(n++));
        smpsetfile(s, path(name));
        ASSERT_EQ(savesample(s), Saved::Written);
        EXPECT_EQ(contents(name).size(), c.filesize);
        smpremove(s);
        auto [loaded, back] = loadsample(path(name).c_str());
        ASSERT_EQ(loaded, Load::Loaded);
        EXPECT_EQ(store.SampleTable[back].Size, int32_t(c.loaded));
        if (c.packed == c.header) {
            Bytes want = smooth(c.size);
            want.resize(c.loaded);
            EXPECT_EQ(bytesof(back), want);
        }
        smpremove(back);
    }
}

TEST_F(WriterTempTest, PackingExample) {
    switches.savepacked = 1;
    switches.saveheader = 0;
    int s = withbytes({128, 129, 130, 200});
    smpsetfile(s, path("p"));
    ASSERT_EQ(savesample(s), Saved::Written);
    EXPECT_EQ(contents("p"), (Bytes{0x10, 0x71}));
}

TEST_F(WriterTempTest, LoopSurvivesAHeaderSave) {
    int s = withbytes(Bytes(1000, 140));
    store.SampleTable[s].Header.setLoopStart(100);
    store.SampleTable[s].Header.setLoopEnd(900);
    store.SampleTable[s].Header.setLoopSet(true);
    smpsetfile(s, path("loop"));
    ASSERT_EQ(savesample(s), Saved::Written);
    smpremove(s);
    auto [loaded, back] = loadsample(path("loop").c_str());
    ASSERT_EQ(loaded, Load::Loaded);
    EXPECT_EQ(store.SampleTable[back].Header.LoopStart(), 100);
    EXPECT_EQ(store.SampleTable[back].Header.LoopEnd(), 900);
    EXPECT_TRUE(store.SampleTable[back].Header.LoopSet());
}

TEST_F(WriterTempTest, AreaIsPlainWithoutLoop) {
    switches.savepacked = 1;
    app.Samplerate = 22050;  // another window's rate: the area keeps its sample's
    int s = withbytes(smooth(1000));
    store.SampleTable[s].Header.setRate(11025);
    store.SampleTable[s].Header.setLoopStart(100);
    store.SampleTable[s].Header.setLoopEnd(900);
    store.SampleTable[s].Header.setLoopSet(true);
    store.SampleTable[s].AreaStart = 100;
    store.SampleTable[s].AreaEnd = 199;
    ASSERT_EQ(savearea(s, path("area.smp").c_str()), Saved::Written);
    Bytes f = contents("area.smp");
    ASSERT_EQ(f.size(), 180u);
    EXPECT_EQ(std::string(f.begin() + 1, f.begin() + 13), path("area.smp").substr(0, 12));
    EXPECT_EQ(le32(f, 16), 100);
    EXPECT_EQ(le32(f, 20), 0);
    EXPECT_EQ(le32(f, 24), 0);
    EXPECT_EQ(f[29], 0);
    EXPECT_EQ(f[31], 0);
    EXPECT_EQ(le32(f, 32), 11025);
    Bytes want = smooth(1000);
    EXPECT_EQ(Bytes(f.begin() + 80, f.end()), Bytes(want.begin() + 100, want.begin() + 200));
}

TEST_F(WriterTempTest, DecliningToOverwriteKeepsTheFile) {
    put("old", {9, 9, 9});
    int s = withbytes({1, 2});
    smpsetfile(s, path("old"));
    Saved result = Saved::Written;
    // The console dialogs answer no.
    EXPECT_EQ(messages([&] { result = savesample(s); }), "Overwrite existing file?\n");
    EXPECT_EQ(result, Saved::NotWritten);
    EXPECT_EQ(contents("old"), (Bytes{9, 9, 9}));
}

TEST_F(WriterTempTest, OverwritingReplacesTheFile) {
    put("old", Bytes(5000, 9));
    int s = withbytes({1, 2});
    switches.saveheader = 0;
    EXPECT_EQ(writesamplefile(SaveJob{s, path("old"), path("old"), 0, 2, false, false}), Saved::Written);
    EXPECT_EQ(contents("old"), (Bytes{1, 2}));
}

TEST_F(WriterTempTest, UnreachableDataKeepsTheOldFile) {
    put("old", {9});
    int s = withbytes({1, 2});
    pc::dos_set_free_bytes(0);  // the area runs past the chain and no chunk can be had
    store.SampleTable[s].AreaStart = 0;
    store.SampleTable[s].AreaEnd = kChunkBytes + 5;
    EXPECT_EQ(writesamplefile(SaveJob{s, path("old"), path("old"), 0, kChunkBytes + 6, true, false}),
              Saved::Unreachable);
    EXPECT_EQ(contents("old"), (Bytes{9}));
}

TEST_F(WriterTempTest, CannotCreate) {
    int s = withbytes({1});
    smpsetfile(s, path("no/such/dir/x.smp"));
    Saved result = Saved::Written;
    EXPECT_EQ(messages([&] { result = savesample(s); }), "");
    EXPECT_EQ(result, Saved::Uncreatable);
    EXPECT_EQ(savearea(s, path("no/x").c_str()), Saved::Uncreatable);
}

TEST_F(WriterTempTest, PackedWithoutBufferSavesNothing) {
    put("old", {9});
    switches.savepacked = 1;
    int s = withbytes({1, 2, 3});
    uint16_t seg;
    while (pc::dos_allocmem(16, &seg) == 0) {
    }
    Saved result = Saved::Written;
    EXPECT_EQ(messages([&] {
                  result = writesamplefile(SaveJob{s, path("old"), path("old"), 0, 3, false, true});
              }),
              "Out of memory!\n");
    EXPECT_EQ(result, Saved::NotWritten);
    EXPECT_EQ(contents("old"), (Bytes{9}));
}

// The file-size limit makes the disk "full" at a chosen byte; the store is kept in EMS so that
// only the sample file meets it.
class WriterFullDiskTest : public WriterTempTest {
protected:
    int ems_pages() const override { return 16; }
    void limit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit r = saved;
        r.rlim_cur = bytes;
        ::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    void TearDown() override {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        WriterTempTest::TearDown();
    }
    rlimit saved{};
};

TEST_F(WriterFullDiskTest, ShortWritesAreReportedAndKeepTheOldFile) {
    struct Case {
        rlim_t limit;
        bool header, packed;
    } cases[] = {{40, true, false}, {30000, true, false}, {30000, false, false}, {5000, true, true}};
    put("old", {7, 7});
    int s = withbytes(smooth(3 * kChunkBytes));
    smpsetfile(s, path("old"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        switches.saveheader = c.header;
        switches.savepacked = c.packed;
        limit(c.limit);
        Saved result = Saved::Written;
        std::string said = messages([&] {
            result = writesamplefile(SaveJob{s, path("old"), path("old"), 0, 3 * kChunkBytes, false, c.packed});
        });
        ::setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(said, "File write error.\n");
        EXPECT_EQ(result, Saved::NotWritten);
        EXPECT_EQ(contents("old"), (Bytes{7, 7}));
    }
}

TEST_F(WriterFullDiskTest, ShortWavWritesAreReportedAndKeepTheOldFile) {
    put("old.wav", {7, 7});
    int s = withbytes(smooth(3 * kChunkBytes));
    smpsetfile(s, path("old.wav"));
    store.SampleTable[s].Header.setLoopStart(1);
    store.SampleTable[s].Header.setLoopEnd(2);
    store.SampleTable[s].Header.setLoopSet(true);
    for (rlim_t at : {rlim_t(20), rlim_t(60), rlim_t(30000)}) {
        SCOPED_TRACE(at);
        limit(at);
        Saved result = Saved::Written;
        std::string said = messages([&] {
            result = writesamplefile(SaveJob{s, path("old.wav"), path("old.wav"), 0, 3 * kChunkBytes, false, false});
        });
        ::setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(said, "File write error.\n");
        EXPECT_EQ(result, Saved::NotWritten);
        EXPECT_EQ(contents("old.wav"), (Bytes{7, 7}));
    }
}

}  // namespace
