/*
 * Writes small files to disk, loads them through loadsample and checks the outcome, the slot taken
 * and what the store then holds: size, header, names and bytes. Short packed files are checked
 * against values worked out by hand, long ones against packedmodel. The expected slot numbers rest
 * on loads filling the table from slot 1, and a slot whose Zoom is 0 counts as free. Limits on
 * XMS, disk, DOS memory or slots are put in place before the load they are meant to affect.
 */
#include "files/header.h"
#include "files/transfer.h"
#include "files_fixture.h"
#include "model/app.h"
#include "packed_model.h"
#include "pc/xms.h"
#include "store/state.h"

namespace {

using ReaderTest = FilesTest;

// Multiplying by 7 alone would repeat every 256 bytes, so a block put in the wrong place could
// still compare equal. The i / 300 term shifts the pattern: byte 512 is 1 where byte 0 is 0, and
// the whole repeats only after 76,800 bytes. Each byte depends on its index alone, so a shorter
// ramp is the start of a longer one.
Bytes ramp(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 7 + i / 300);
    return b;
}

TEST_F(ReaderTest, PlainFileKeepsItsPathAndItsNameInItsCase) {
    Bytes data = ramp(40000);
    put("Drum.Smp", data);
    auto [loaded, s] = loadsample(path("Drum.Smp").c_str());
    ASSERT_EQ(loaded, Load::Loaded);
    ASSERT_EQ(s, 1);
    EXPECT_EQ(store.SampleTable[s].FileName, path("Drum.Smp"));
    EXPECT_EQ(store.SampleTable[s].Name, "Drum.Smp");
    EXPECT_EQ(store.SampleTable[s].Size, 40000);
    // One step for each 592 bytes or part of them: 40000 / 592 is 67.6, rounded up to 68.
    EXPECT_EQ(store.SampleTable[s].Zoom, (40000 + 591) / 592);
    EXPECT_EQ(store.SampleTable[s].Header.Rate(), 13000);
    EXPECT_EQ(app.MemorySelection, s);
    EXPECT_EQ(bytesof(s), data);
}

TEST_F(ReaderTest, ShapesAndMalformedFiles) {
    // The four letters are in place but byte 0 is 2, not 1, so the file must be taken as plain
    // data, its first 80 bytes included.
    Bytes fake(100, 50);
    fake[0] = 2;
    fake[76] = 'S', fake[77] = 'C', fake[78] = 'R', fake[79] = 'S';
    Bytes looped = header(5, 0, 22050);
    looped[20] = 10, looped[24] = 90, looped[31] = 1, looped[40] = 0xAB;
    struct Case {
        const char* what;
        // The first argument of header() is the header length in units of 16 bytes, and it decides
        // where the data starts: 5 gives 80, 6 gives 96, and 256 gives 4096, past the end of a
        // 200-byte file. The second is the packing: 0 for plain bytes, 2 for two samples a byte.
        Bytes file;
        int32_t size;
        int32_t rate;
        Bytes first;  // the first bytes of the sample
    } cases[] = {
        {"empty file", {}, 0, 13000, {}},
        {"shorter than a header", Bytes(10, 200), 10, 13000, {200, 200}},
        {"magic without the mark", fake, 100, 13000, {2, 50}},
        {"header and plain data", join(looped, {1, 2, 3}), 3, 22050, {1, 2, 3}},
        {"header only", header(5, 0), 0, 8000, {}},
        {"header length past the end", join(header(256, 0), Bytes(120, 9)), 0, 8000, {}},
        {"header length zero reads the header as data", header(0, 0), 80, 8000, {1, 0}},
        {"header length 6 skips 16 more bytes", join(header(6, 0), Bytes(20, 4)), 4, 8000, {4}},
        {"unknown packing loads nothing", join(header(5, 7), Bytes(50, 9)), 0, 8000, {}},
        {"packed: two samples a byte", join(header(5, 2), Bytes(1000, 0x00)), 2000, 8000, {128, 128}},
        {"packed: low nibble first", join(header(5, 2), {0x71, 0xF0}), 4, 8000, {129, 174, 174, 129}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = std::string("f").append(std::to_string(n++));
        put(name, c.file);
        auto [loaded, s] = loadsample(path(name).c_str());
        ASSERT_EQ(loaded, Load::Loaded);
        EXPECT_EQ(store.SampleTable[s].Size, c.size);
        EXPECT_EQ(store.SampleTable[s].Header.Rate(), c.rate);
        Bytes got = bytesof(s);
        // Only the listed first bytes are compared. A sample shorter than the list still fails,
        // since got is never padded.
        got.resize(std::min(got.size(), c.first.size()));
        EXPECT_EQ(got, c.first);
        smpremove(s);
    }
}

TEST_F(ReaderTest, HeaderIsCopiedIntoTheSample) {
    Bytes h = header(5, 0, 22050);
    // Bytes 13 and 40 are not covered by the loop checks below; they show that the header is kept
    // whole.
    h[20] = 10, h[24] = 90, h[31] = 1, h[13] = 0x11, h[40] = 0xAB;
    put("h", join(h, Bytes(100, 1)));
    auto [loaded, s] = loadsample(path("h").c_str());
    ASSERT_EQ(loaded, Load::Loaded);
    EXPECT_EQ(Bytes(store.SampleTable[s].Header.bytes, store.SampleTable[s].Header.bytes + 80), h);
    EXPECT_EQ(store.SampleTable[s].Header.LoopStart(), 10);
    EXPECT_EQ(store.SampleTable[s].Header.LoopEnd(), 90);
    EXPECT_TRUE(store.SampleTable[s].Header.LoopSet());
}

TEST_F(ReaderTest, PackedExampleDecodes) {
    put("p", join(header(5, 2), {0x10, 0x71}));
    auto [loaded, s] = loadsample(path("p").c_str());
    ASSERT_EQ(loaded, Load::Loaded);
    // Low nibbles come first, so the codes are 0, 1, 1, 7 and the steps +0, +1, +1, +45 from a
    // start of 128.
    EXPECT_EQ(bytesof(s), (Bytes{128, 129, 130, 175}));
}

// Packed samples are decoded straight into the sample's chunks, a block of the file at a time:
// across the file's 8,192-byte blocks, the chunks and the store's 1 MiB steps, in memory and on
// the swap file alike, the bytes are what decoding the whole file at once gives.
TEST_F(ReaderTest, LongPackedFilesDecodeAcrossEveryBoundary) {
    // Each byte gives two samples, so half of kTransferBytes already fills one whole step of the
    // store; the rest carries the sample into the next step and ends it off a block boundary.
    Bytes codes(kTransferBytes / 2 + 3 * kPackBlockBytes + 11);
    uint32_t x = 99;
    for (uint8_t& c : codes) {
        x = x * 1103515245u + 12345u;
        c = uint8_t(x >> 24);
    }
    // Decoded in one pass with one running value, so a loader that started again from 128 at some
    // boundary would differ from there on.
    const Bytes want = packedmodel::unpacked(codes);
    put("p", join(header(5, 2), codes));
    for (long long memory : {0ll, 4ll * kTransferBytes}) {
        SCOPED_TRACE(memory ? "memory" : "swap file");
        // The old store is ended and its slots blanked before the new memory size is set, and
        // start() comes last so that the store is built under that size.
        vmdone();
        for (int k = 0; k < kSlots; ++k) store.SampleTable[k] = SampleSlot{};
        pc::xms_set_free_bytes(memory);
        start();
        ASSERT_TRUE(smpclip());
        auto [loaded, s] = loadsample(path("p").c_str());
        ASSERT_EQ(loaded, Load::Loaded);
        // Matching bytes alone would not show which store was used, so the place of the last chunk
        // is checked too.
        EXPECT_EQ(store.ChunkTable[size_t(store.SampleTable[s].Chunks.back())].Where,
                  memory ? kWhereMemory : kWhereSwap);
        EXPECT_EQ(bytesof(s), want);
        smpremove(s);
    }
}

TEST_F(ReaderTest, PackedRunningValueIsNotClampedButTheSamplesAre) {
    // Seven +45 steps climb to 443; seven -45 steps come back to 128 exactly.
    put("p", join(header(5, 2), {0x77, 0x77, 0x77, 0xF7, 0xFF, 0xFF, 0xFF}));
    auto [loaded, s] = loadsample(path("p").c_str());
    ASSERT_EQ(loaded, Load::Loaded);
    Bytes b = bytesof(s);
    ASSERT_EQ(b.size(), 14u);
    EXPECT_EQ(b[4], 255);
    EXPECT_EQ(b[6], 255);
    EXPECT_EQ(b[7], 255);  // 398: still above the top after the first step down
    // Had the running value stopped at 255 on the way up, six steps down would have brought it to
    // 0 here, not 173.
    EXPECT_EQ(b[12], 173);
    EXPECT_EQ(b[13], 128);
}

TEST_F(ReaderTest, AlreadyInMemoryComparesFilesAsTheFileSystemDoes) {
    // Both files hold the same bytes, so equal contents cannot be what makes a file count as
    // already loaded.
    put("Kick.smp", {1, 2, 3});
    put("KICK.SMP", {1, 2, 3});
    ::symlink("Kick.smp", path("link.smp").c_str());
    ASSERT_EQ(loadsample(path("Kick.smp").c_str()), (LoadResult{Load::Loaded, 1}));
    EXPECT_EQ(loadsample(("/" + path("Kick.smp")).c_str()).outcome, Load::InMemory)
        << "another spelling of the same path";
    EXPECT_EQ(loadsample(path("link.smp").c_str()).outcome, Load::InMemory) << "a link to the same file";
    // The two refused loads must leave slot 2 free, which the next load then takes.
    EXPECT_EQ(store.SampleTable[2].Zoom, 0);
    EXPECT_EQ(loadsample(path("KICK.SMP").c_str()), (LoadResult{Load::Loaded, 2}))
        << "another file, though it differs only in case";
}

// The file is the sample: files of one name from other folders load as samples of their own,
// each later one named by its path as given, which SAVE writes to, or from the root.
TEST_F(ReaderTest, TheSameNameFromAnotherFolderIsAnotherSample) {
    // The cases load by relative path, so the test works from inside the folder and goes back at
    // the end.
    const std::string cwd = pc::dos_getcwd(), folder = files.path();
    ASSERT_EQ(pc::dos_chdir(folder), 0);
    for (const char* dir : {"snd", "a", "a/snd", "b"}) ::mkdir(dir, 0700);
    for (const char* file : {"E.SMP", "snd/E.SMP", "a/snd/E.SMP", "b/E.SMP", "b/e.smp"}) put(file, {1, 2, 3});
    struct Case {
        std::vector<std::string> loads;
        // The first sample takes the bare file name. When that is taken, the path as given serves,
        // with "./" in front if it is itself the bare name. Fewer names than loads means that the
        // later loads were other spellings of files already held.
        std::vector<std::string> names;  // of samples 1, 2, ...
    } cases[] = {
        {{"snd/E.SMP", "E.SMP"}, {"E.SMP", "./E.SMP"}},
        {{"E.SMP", "snd/E.SMP", "a/snd/E.SMP"}, {"E.SMP", "snd/E.SMP", "a/snd/E.SMP"}},
        {{"snd/E.SMP", "a/snd/E.SMP", folder + "/a/snd/E.SMP", "./snd/E.SMP"}, {"E.SMP", "a/snd/E.SMP"}},
        {{"b/E.SMP", "b/e.smp"}, {"E.SMP", "e.smp"}},
        {{folder + "/snd/E.SMP", folder + "/a/snd/E.SMP"}, {"E.SMP", folder + "/a/snd/E.SMP"}},
    };
    for (const Case& c : cases) {
        for (const std::string& load : c.loads) loadsample(load.c_str());
        std::vector<std::string> names;
        for (int s = 1; s < kSlots && store.SampleTable[s].Zoom != 0; ++s) names.push_back(store.SampleTable[s].Name);
        EXPECT_EQ(names, c.names) << c.loads[0] << " then " << c.loads[1];
        while (store.SampleTable[1].Zoom != 0) smpremove(1);
    }
    // A path as given that another sample has as its Name already, from another folder.
    loadsample("E.SMP");
    loadsample("snd/E.SMP");
    ASSERT_EQ(pc::dos_chdir("a"), 0);
    // The same words named snd/E.SMP from the parent folder for sample 2; from inside a they reach
    // a/snd/E.SMP, so comparing path text would wrongly find it in memory. With that name taken,
    // Name becomes the path from the root while FileName stays as given.
    EXPECT_EQ(loadsample("snd/E.SMP"), (LoadResult{Load::Loaded, 3}));
    EXPECT_EQ(store.SampleTable[3].Name, folder + "/a/snd/E.SMP");
    EXPECT_EQ(store.SampleTable[3].FileName, "snd/E.SMP");
    pc::dos_chdir(cwd);
}

TEST_F(ReaderTest, OnlyRegularFilesAreOpenedAndNothingChanges) {
    ::mkdir(path("dir").c_str(), 0700);
    ::mkfifo(path("fifo").c_str(), 0600);
    ::symlink("fifo", path("tofifo").c_str());
    // An ordinary open of a FIFO for reading waits for a writer, so the kind of file has to be
    // known first, and through a link it is the target's kind that counts.
    struct Case {
        std::string path;
        Load result;
    } cases[] = {{path("missing"), Load::NotFound},  {"", Load::NotFound},
                 {path("dir"), Load::Directory},     {path("fifo"), Load::NotRegular},
                 {path("tofifo"), Load::NotRegular}, {swappath(), Load::SwapFile}};
    for (const Case& c : cases) {
        EXPECT_EQ(loadsample(c.path.c_str()), (LoadResult{c.result})) << c.path;
        EXPECT_EQ(store.SampleTable[1].Zoom, 0);
    }
}

TEST_F(ReaderTest, NoFreeSlot) {
    put("x", {1});
    // Takes slots until smpnew returns a negative number; the file itself is loadable, so only the
    // full table can stop it.
    while (smpnew() >= 0) {
    }
    EXPECT_EQ(loadsample(path("x").c_str()), (LoadResult{Load::NoSlot}));
}

class ReaderOutOfMemoryTest : public FilesTest {
    int ems_pages() const override { return 3; }
};

TEST_F(ReaderOutOfMemoryTest, KeepsThePartThatFits) {
    pc::dos_set_free_bytes(0);  // three EMS pages and no disk: the clipboard's and two more
    put("big", ramp(3 * kChunkBytes));
    LoadResult result;
    std::string said = messages([&] { result = loadandreport(path("big").c_str()); });
    EXPECT_EQ(result, (LoadResult{Load::Partial, 1}));
    EXPECT_EQ(said, "Sample not completetely loaded (not enough memory): " + path("big") + "\n");
    EXPECT_EQ(store.SampleTable[1].Size, 2 * kChunkBytes);
    // The part kept is the first two chunks of the file, unchanged.
    Bytes want = ramp(2 * kChunkBytes);
    EXPECT_EQ(bytesof(1), want);
}

TEST_F(ReaderOutOfMemoryTest, PackedKeepsThePartThatFits) {
    pc::dos_set_free_bytes(0);
    put("big", join(header(5, 2), Bytes(kChunkBytes * 2, 0)));
    EXPECT_EQ(loadsample(path("big").c_str()), (LoadResult{Load::Partial, 1}));
    // The file's 2 * kChunkBytes data bytes would decode to four chunks of samples. Size counts
    // decoded samples, so the two chunks that fit come from the first half of the data.
    EXPECT_EQ(store.SampleTable[1].Size, 2 * kChunkBytes);
}

TEST_F(ReaderTest, PackedWithoutBufferLoadsEmpty) {
    uint16_t seg;
    // Uses up DOS memory until a request is refused, leaving none for the buffer that packed data
    // is read through.
    while (pc::dos_allocmem(16, &seg) == 0) {
    }
    put("p", join(header(5, 2), Bytes(10, 0x11)));
    LoadResult result;
    EXPECT_EQ(messages([&] { result = loadsample(path("p").c_str()); }), "Out of memory!\n");
    // The outcome is Loaded, not Partial: the sample keeps its slot with no data, and only the
    // message tells of the failure.
    EXPECT_EQ(result, (LoadResult{Load::Loaded, 1}));
    EXPECT_EQ(store.SampleTable[1].Size, 0);
}

}  // namespace
