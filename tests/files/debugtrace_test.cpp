// With the "Debugmode" switch on, the reader and the writers leave their last step on the
// status line: "L:<position> " before each chunk access, "X" after it, and the reader's
// ".OK. " once the slot is taken.
#include <cstdio>
#include <functional>

#include "files/writer.h"
#include "files_fixture.h"
#include "gfx/state.h"
#include "gfx/text.h"
#include "gfx/video.h"
#include "model/config.h"
#include "store/state.h"
#include "support/screen_text.h"

namespace {

using testsupport::cell_attribute;
using testsupport::screen_text;

// On a VGA screen, with the pointer in the top left corner, where the status box keeps away
// from the status line.
class FileTraceTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        resetgfx();
        vidinit(2);
    }
    void TearDown() override {
        switches.debugmode = 0;
        FilesTest::TearDown();
    }
    // The eight cells from (53, 58) after f ran, starting from blank cells.
    template <typename F>
    std::string traced(F f) {
        textpos(53, 58);
        putspaces(8, 0x00);
        messages(f);
        return screen_text(53, 58, 8);
    }
};

Bytes ramp(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 3);
    return b;
}

// An 8-bit mono WAV file of these bytes.
Bytes wav(const Bytes& data) {
    auto le = [](Bytes& b, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    Bytes b = {'R', 'I', 'F', 'F'};
    le(b, uint32_t(36 + data.size()), 4);
    for (char c : std::string("WAVEfmt ")) b.push_back(uint8_t(c));
    le(b, 16, 4);
    le(b, 1, 2);
    le(b, 1, 2);
    le(b, 11025, 4);
    le(b, 11025, 4);
    le(b, 1, 2);
    le(b, 8, 2);
    for (char c : std::string("data")) b.push_back(uint8_t(c));
    le(b, uint32_t(data.size()), 4);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST_F(FileTraceTest, EachOperationLeavesItsLastChunkAccess) {
    put("plain", ramp(20000));
    put("packed", join(header(5, 2), Bytes(10000, 0x11)));  // 20000 samples
    put("small", ramp(100));
    put("sound.wav", wav(ramp(20000)));
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* shown;
    } cases[] = {
        {"plain load", [&] { EXPECT_EQ(loadsample(path("plain").c_str()).outcome, Load::Loaded); }, "X:16384 "},
        {"packed load", [&] { EXPECT_EQ(loadsample(path("packed").c_str()).outcome, Load::Loaded); }, "X:16384 "},
        {"sound file load",
         [&] { EXPECT_EQ(store.SampleTable[loadsample(path("sound.wav").c_str()).sample].Size, 20000); }, "X:16384 "},
        // ".OK. " first, then "L:0 " over it, then "X" over the "L".
        {"small load", [&] { EXPECT_EQ(loadsample(path("small").c_str()).outcome, Load::Loaded); }, "X:0     "},
        {"whole save",
         [&] {
             int s = withbytes(ramp(20000));
             smpsetfile(s, path("saved"));
             EXPECT_EQ(savesample(s), Saved::Written);
         },
         "X:16384 "},
        // The area's own position: its first piece ends 100 bytes short of the chunk.
        {"area save",
         [&] {
             int s = withbytes(ramp(30000));
             store.SampleTable[s].AreaStart = 100;
             store.SampleTable[s].AreaEnd = 20099;
             EXPECT_EQ(savearea(s, path("area").c_str()), Saved::Written);
         },
         "X:16284 "},
    };
    // Each case runs twice: the samples go, and so do the saved files, which would bring up
    // the overwrite question.
    auto removeall = [&] {
        for (int i = kSlots - 1; i >= 1; --i)
            if (store.SampleTable[i].Zoom != 0) smpremove(i);
        std::remove(path("saved").c_str());
        std::remove(path("area").c_str());
    };
    for (const Case& c : cases) {
        switches.debugmode = 0;
        EXPECT_EQ(traced(c.run), "        ") << c.what << " without debugmode";
        removeall();
        switches.debugmode = 1;
        EXPECT_EQ(traced(c.run), c.shown) << c.what;
        EXPECT_EQ(cell_attribute(53, 58), 0x0F) << c.what;
        removeall();
    }
}

TEST_F(FileTraceTest, NoFreeSlotStillShowsTheSlotWasAskedFor) {
    put("x", {1});
    while (smpnew() >= 0) {
    }
    switches.debugmode = 1;
    EXPECT_EQ(traced([&] { EXPECT_EQ(loadsample(path("x").c_str()).outcome, Load::NoSlot); }), ".OK.    ");
}

}  // namespace
