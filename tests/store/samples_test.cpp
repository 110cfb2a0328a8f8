#include <climits>

#include "gfx/state.h"
#include "gfx/text.h"
#include "gfx/video.h"
#include "model/app.h"
#include "model/config.h"
#include "store/state.h"
#include "support/screen_text.h"
#include "support/store_fixture.h"

namespace {

class SamplesTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        start();
        ASSERT_TRUE(smpclip());
    }
};

TEST_F(SamplesTest, ClipboardIsSlotZero) {
    EXPECT_EQ(store.SampleTable[kClipboard].Name, "<ClipBoard>");
    EXPECT_EQ(store.SampleTable[kClipboard].Zoom, 1);
    EXPECT_EQ(store.SampleTable[kClipboard].Header.Rate(), 13000);
}

TEST_F(SamplesTest, NewSlotIsInitialised) {
    store.SampleTable[1].FileName = "KEPT";
    store.SampleTable[kNoSample].Header.setRate(22050);
    int s = smpnew();
    ASSERT_EQ(s, 1);
    const SampleSlot& n = store.SampleTable[s];
    EXPECT_EQ(n.Name, "");
    EXPECT_EQ(n.FileName, "KEPT");
    EXPECT_EQ(n.AreaStart, -1);
    EXPECT_EQ(n.HiliteStart, -1);
    EXPECT_EQ(n.Alias, -1);
    EXPECT_EQ(n.Header.bytes[0], 1);
    EXPECT_EQ(n.Header.bytes[28], 64);
    EXPECT_EQ(n.Header.Rate(), 22050);
    EXPECT_EQ(n.Header.LoopStart(), 0);
    EXPECT_FALSE(n.Header.LoopSet());
}

TEST_F(SamplesTest, SixtyFourSlotsThenNoMore) {
    for (int i = 1; i < kSlots; ++i) ASSERT_EQ(smpnew(), i);
    SampleSlot before = store.SampleTable[kNoSample];
    EXPECT_EQ(smpnew(), -1);
    EXPECT_EQ(smpnamed("X"), (NamedResult{Named::NoSlot}));
    EXPECT_EQ(store.SampleTable[kNoSample].Zoom, 0);
    EXPECT_EQ(store.SampleTable[kNoSample].Header.Rate(), before.Header.Rate());
}

TEST_F(SamplesTest, NewFailsWithoutAChunkAndLeavesTheSlotFree) {
    pc::dos_set_free_bytes(0);
    EXPECT_EQ(smpnew(), -1);
    EXPECT_EQ(store.SampleTable[1].Zoom, 0);
}

TEST_F(SamplesTest, RemoveClosesTheGapAndRenumbersWindows) {
    for (int i = 1; i <= 10; ++i)
        store.SampleTable[smpnamed(std::string("S").append(std::to_string(i)).c_str()).sample].Size = i;
    app.WindowSample[0] = kNoSample;
    app.WindowSample[1] = 9;
    smpremove(5);
    EXPECT_EQ(app.WindowSample[0], kNoSample);
    EXPECT_EQ(app.WindowSample[1], 8);
    EXPECT_EQ(store.SampleTable[8].Name, "S9");
    EXPECT_EQ(store.SampleTable[5].Name, "S6");
    EXPECT_EQ(store.SampleTable[9].Name, "S10");
    EXPECT_EQ(store.SampleTable[10].Zoom, 0);
    EXPECT_EQ(store.SampleTable[63].Zoom, 0);
    EXPECT_EQ(app.ListsDirty, 255);
    EXPECT_EQ(app.WindowDirty, 255);
    EXPECT_EQ(smpnew(), 10);
}

TEST_F(SamplesTest, RemovingTheShownSampleShowsTheClipboard) {
    int a = sample(3 * kChunkBytes), b = sample(10);
    app.WindowSample[0] = int16_t(a);
    app.WindowSample[1] = int16_t(b);
    smpremove(a);
    EXPECT_EQ(app.WindowSample[0], kClipboard);
    EXPECT_EQ(app.WindowSample[1], a);
    int used = 0;
    for (const chunk& c : store.ChunkTable) used += c.Where != kWhereFree;
    EXPECT_EQ(used, 2);  // the clipboard's chunk and b's
}

TEST_F(SamplesTest, ClearKeepsTheFirstChunkSilent) {
    sample(0);
    int32_t r;
    for (int32_t at : {0, 16383, 20000}) *chunkaccess(1, kClipboard, at, &r, Access::Write) = 7;
    store.SampleTable[kClipboard].Size = 20001;
    store.SampleTable[kClipboard].Pos = 20000;
    store.SampleTable[kClipboard].AreaStart = 3;
    app.WindowSample[0] = kNoSample;  // the null record stands for the clipboard
    app.WindowSample[1] = 1;
    app.WindowDirty = 0;
    smpclear(kClipboard);
    EXPECT_EQ(chainlength(kClipboard), 1);
    EXPECT_EQ(store.SampleTable[kClipboard].Size, 0);
    EXPECT_EQ(store.SampleTable[kClipboard].Pos, 0);
    EXPECT_EQ(store.SampleTable[kClipboard].AreaStart, -1);
    EXPECT_EQ(byteat(kClipboard, 0), kSilence);
    EXPECT_EQ(byteat(kClipboard, 16383), kSilence);
    EXPECT_EQ(app.WindowDirty, 2);
}

// A sample that became shorter keeps its loop on its own bytes, whatever changed it.
TEST_F(SamplesTest, ClampKeepsTheLoopOnTheSamplesBytes) {
    SampleSlot& s = store.SampleTable[kClipboard];
    struct Case {
        int32_t size, loopstart, loopend, start, end;
    } cases[] = {
        {100, 20, 80, 20, 80}, {100, 20, 5000, 20, 99}, {100, -7, 40000000, 0, 99}, {100, INT32_MIN, INT32_MAX, 0, 99},
        {0, 20, 80, 0, 0},
    };
    for (const Case& c : cases) {
        s.Size = c.size;
        s.Header.setLoopStart(c.loopstart);
        s.Header.setLoopEnd(c.loopend);
        smpclamp(kClipboard);
        EXPECT_EQ(s.Header.LoopStart(), c.start) << c.size << " " << c.loopstart;
        EXPECT_EQ(s.Header.LoopEnd(), c.end) << c.size << " " << c.loopend;
    }
}

TEST_F(SamplesTest, Clamp) {
    SampleSlot& s = store.SampleTable[kClipboard];
    s.Size = 100;
    s.Pos = 150;
    s.AreaStart = -1;
    s.AreaEnd = 5000;
    smpclamp(kClipboard);
    EXPECT_EQ(s.Pos, 100);
    EXPECT_EQ(s.AreaEnd, 5000);
    s.Pos = -3;
    s.AreaStart = -2;
    s.AreaEnd = 101;
    smpclamp(kClipboard);
    EXPECT_EQ(s.Pos, 0);
    EXPECT_EQ(s.AreaStart, 0);
    EXPECT_EQ(s.AreaEnd, 99);  // the last byte: once 100, a byte the sample does not hold
    s.Size = 0;
    smpclamp(kClipboard);
    EXPECT_EQ(s.AreaStart, -1) << "no bytes, no area";
    EXPECT_EQ(s.AreaEnd, -1);
}

TEST_F(SamplesTest, ViewFitsTheWindow) {
    struct Case {
        int32_t size;
        int16_t zoom;
    } cases[] = {{0, 1}, {1, 1}, {592, 1}, {593, 2}, {1184, 2}, {1185, 3}, {16 * 1024 * 1024, 28340}};
    for (const Case& c : cases) {
        store.SampleTable[kClipboard].Size = c.size;
        store.SampleTable[kClipboard].DispStart = 9;
        smpview(kClipboard);
        EXPECT_EQ(store.SampleTable[kClipboard].Zoom, c.zoom) << c.size;
        EXPECT_EQ(store.SampleTable[kClipboard].DispStart, 0);
    }
}

TEST_F(SamplesTest, SameTreatsTheNullRecordAsTheClipboard) {
    EXPECT_EQ(smpsame(kNoSample, kClipboard), 1);
    EXPECT_EQ(smpsame(kClipboard, kNoSample), 1);
    EXPECT_EQ(smpsame(kNoSample, kNoSample), 1);
    EXPECT_EQ(smpsame(3, 3), 1);
    EXPECT_EQ(smpsame(3, 4), 0);
    EXPECT_EQ(smpsame(kNoSample, 1), 0);
}

TEST_F(SamplesTest, NamedRefusesAUsedNameInItsCase) {
    auto [made, s] = smpnamed("drum.smp");
    ASSERT_EQ(made, Named::Made);
    ASSERT_EQ(s, 1);
    EXPECT_EQ(store.SampleTable[s].FileName, "drum.smp");
    EXPECT_EQ(smpnamed("drum.smp"), (NamedResult{Named::NameInUse}));
    EXPECT_EQ(smpnamed("<ClipBoard>"), (NamedResult{Named::NameInUse}));
    EXPECT_EQ(smpnamed("DRUM.SMP"), (NamedResult{Named::Made, 2})) << "another file's name";
}

TEST_F(SamplesTest, NameRules) {
    store.SampleTable[kClipboard].Name = "TAKEN.SMP";
    constexpr NameRule kUsable = NameRule::Usable, kIllegal = NameRule::Illegal;
    struct Case {
        const char* text;
        NameRule result;
    } cases[] = {
        {"ABCDEFGH.IJK", kUsable},    {"A", kUsable},     {"A.", kUsable},      {".SMP", kUsable},
        {"ratecheck.wav", kUsable},   {"A.B.C", kUsable}, {"MY FILE", kUsable}, {"A\\B", kUsable},
        {"caf\xc3\xa9.wav", kUsable}, {"", kIllegal},     {".", kIllegal},      {"..", kIllegal},
        {"sub/a.smp", kIllegal},      {"A\tB", kIllegal}, {"A\x7f", kIllegal},  {"TAKEN.SMP", NameRule::InUse},
        {"taken.smp", kUsable},
    };
    for (const Case& c : cases) EXPECT_EQ(smpname(c.text), c.result) << c.text;
    EXPECT_EQ(smpname(std::string(255, 'x').c_str()), kUsable);
    EXPECT_EQ(smpname(std::string(256, 'x').c_str()), kIllegal);
}

// The position is taken whether or not the marker changes column: once it stayed behind
// within a column, and the area keys then marked the old byte.
TEST_F(SamplesTest, SetposAlwaysTakesThePosition) {
    struct Case {
        int32_t from, to;
    } cases[] = {{25, 29}, {29, 30}, {0, 10}, {10, 0}, {500, 10000}};
    int s = sample(10000);
    store.SampleTable[s].Zoom = 10;
    app.WindowSample[1] = int16_t(s);
    for (const Case& c : cases) {
        store.SampleTable[s].Pos = c.from;
        smpsetpos(1, c.to);
        EXPECT_EQ(store.SampleTable[s].Pos, c.to) << c.from << " to " << c.to;
    }
    app.WindowSample[0] = kNoSample;
    smpsetpos(0, 500);  // no sample shown: nothing to move
    EXPECT_EQ(store.SampleTable[kNoSample].Pos, 0);
}

// With "Debugmode" on, a new slot leaves "<R>" before its chunk is asked for and "<.>" after,
// also when no chunk could be had.
TEST_F(SamplesTest, NewSlotTraceWithDebugmode) {
    struct Case {
        int16_t debug;
        long long freebytes;
        const char* shown;
    } cases[] = {{0, kPlentyFree, "   "}, {1, kPlentyFree, "<.>"}, {1, 0, "<.>"}};
    resetgfx();
    vidinit(2);
    for (const Case& c : cases) {
        textpos(53, 58);
        putspaces(3, 0x00);
        switches.debugmode = c.debug;
        pc::dos_set_free_bytes(c.freebytes);
        smpnew();
        switches.debugmode = 0;
        EXPECT_EQ(testsupport::screen_text(53, 58, 3), c.shown) << c.debug << " " << c.freebytes;
        if (c.debug) {
            EXPECT_EQ(testsupport::cell_attribute(53, 58), 0x0F);
        }
    }
}

}  // namespace
