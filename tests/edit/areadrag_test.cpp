// Dragging areas and loop points with the mouse, checked in the slot and on the frame
// buffer: the band over the waveform must invert exactly the columns of the area.
#include <utility>

#include "edit/areadrag.h"
#include "edit_fixture.h"
#include "gfx/mouse.h"
#include "gfx/state.h"
#include "gfx/video.h"
#include "model/app.h"
#include "model/config.h"
#include "model/engine.h"
#include "pc/display.h"
#include "sound/engine.h"
#include "sound/mixer.h"
#include "store/state.h"
#include "support/vga_screen.h"
#include "views/windows.h"

namespace {

constexpr uint16_t kLeft = 1, kRight = 2;

class DragTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        testsupport::start_vga();
        gfx.video.pointerx = 600;
        gfx.video.pointery = 700;
        pointerhide();
        app.DragWindow = 0;
        switches.areamirror = 0;
        soundengine.sndactive = 0;
    }
    void TearDown() override {
        app.DragWindow = 0;
        switches.areamirror = 0;
        EditTest::TearDown();
    }
    // A sample in window w, viewed whole and drawn.
    int shown(int16_t w, const Bytes& b) {
        int16_t keep = app.ActiveWindow;
        app.ActiveWindow = w;
        int s = load(b);
        app.ActiveWindow = keep;
        windraw(w);
        return s;
    }
    // What the main loop does between two pointer events: clamp, then redraw what is asked.
    void pass() {
        if (app.InfoDirty) smpclamp(app.WindowSample[0]), smpclamp(app.WindowSample[1]);
        int16_t dirty = app.WindowDirty;
        app.WindowDirty = app.InfoDirty = 0;
        if ((dirty & 1) && (dirty & 6)) dirty &= 6;
        if (dirty & 1) windraw(app.ActiveWindow);
        if (dirty & 2) windraw(0);
        if (dirty & 4) windraw(1);
    }
    // One pointer event in window w at waveform column x.
    void event(int16_t w, int16_t x, uint16_t buttons, bool changed) {
        areadrag(w, x, 10, uint16_t(buttons | (changed ? kButtonsChanged : 0)));
        frame = screen();
        pass();
    }
    void press(int16_t w, int16_t x, uint16_t b = kLeft) { event(w, x, b, true); }
    void move(int16_t w, int16_t x, uint16_t b = kLeft) { event(w, x, b, false); }
    void release(int16_t w, int16_t x) { event(w, x, 0, true); }

    static std::vector<uint8_t> screen() {
        const uint8_t* m = pc::display_memory();
        return std::vector<uint8_t>(m, m + pc::kScreenWidth * pc::kScreenLines);
    }
    // The window as it looks without its area band.
    std::vector<uint8_t> unbanded(int16_t w) {
        SampleSlot& s = store.SampleTable[app.WindowSample[w]];
        int32_t a = s.AreaStart;
        int16_t hs = s.HiliteStart;
        s.AreaStart = -1;
        windraw(w);
        std::vector<uint8_t> plain = screen();
        s.AreaStart = a;
        s.HiliteStart = int16_t(hs == -1 ? 0 : hs);  // keeps windraw from taking new values
        windraw(w);
        s.HiliteStart = hs;
        return plain;
    }
    // The waveform columns that frame shows inverted against plain: a contiguous run from
    // first to last whose every pixel differs by the band's XOR, and nothing else changed.
    std::pair<int, int> band(int16_t w, const std::vector<uint8_t>& plain) {
        int first = -1, last = -2;
        int top = windowtop(w);
        for (int c = 0; c < 592; ++c) {
            int x = 24 + c, flipped = 0;
            for (int y = top; y < top + 128; ++y) {
                size_t at = size_t(y) * pc::kScreenWidth + size_t(x);
                if ((frame[at] ^ plain[at]) == 1)
                    ++flipped;
                else
                    EXPECT_EQ(frame[at], plain[at]) << "column " << c << " line " << y;
            }
            if (flipped == 0) continue;
            EXPECT_EQ(flipped, 128) << "column " << c;
            if (first < 0) first = c;
            EXPECT_EQ(last, c - 1 < first ? last : c - 1) << "band has a gap at " << c;
            last = c;
        }
        return {first, last};
    }

    std::vector<uint8_t> frame;
};

using Band = std::pair<int, int>;

TEST_F(DragTest, DraggingANewAreaKeepsExactlyItsColumnsInverted) {
    Bytes b = noise(kLong);
    int s = shown(1, b);
    const int z = store.SampleTable[s].Zoom;  // 86: a chunk boundary every 190 columns or so
    std::vector<uint8_t> plain = unbanded(1);
    press(1, 100);
    EXPECT_EQ(app.DragWindow, 2);
    EXPECT_EQ(band(1, plain), Band(100, 100));
    for (int16_t x : std::initializer_list<int16_t>{150, 420, 60, 99, 100, 101, 0, 591}) {
        move(1, x);
        int end = std::min(x * z, kLong - 1);  // never beyond the last byte
        EXPECT_EQ(store.SampleTable[s].AreaEnd, end);
        EXPECT_EQ(band(1, plain), Band(std::min(end / z, 100), std::max(end / z, 100))) << x;
    }
    move(1, 300);
    release(1, 320);  // the release only ends the drag
    EXPECT_EQ(app.DragWindow, 0);
    EXPECT_EQ(store.SampleTable[s].AreaStart, 100 * z);
    EXPECT_EQ(store.SampleTable[s].AreaEnd, 300 * z);
    move(1, 40, 0);
    EXPECT_EQ(store.SampleTable[s].AreaEnd, 300 * z);

    // Dragged backwards past the start: the ends come out in order.
    press(1, 500);
    move(1, 200);
    release(1, 200);
    EXPECT_EQ(store.SampleTable[s].AreaStart, 200 * z);
    EXPECT_EQ(store.SampleTable[s].AreaEnd, 500 * z);
    EXPECT_EQ(band(1, plain), Band(200, 500));
}

TEST_F(DragTest, PressNearAnEndGrabsIt) {
    struct {
        int16_t at;
        int32_t keep;  // the end that stays
    } cases[] = {{303, 100}, {297, 100}, {98, 300}, {103, 300}};
    for (auto c : cases) {
        int s = shown(1, noise(592));  // Zoom 1
        store.SampleTable[s].AreaStart = 100;
        store.SampleTable[s].AreaEnd = 300;
        windraw(1);
        std::vector<uint8_t> plain = unbanded(1);
        press(1, c.at);
        move(1, 400);
        EXPECT_EQ(band(1, plain), Band(int(c.keep), 400)) << c.at;
        release(1, 400);
        EXPECT_EQ(store.SampleTable[s].AreaStart, c.keep) << c.at;
        EXPECT_EQ(store.SampleTable[s].AreaEnd, 400) << c.at;
    }
}

TEST_F(DragTest, PressAwayFromTheEndsOrOnANarrowAreaStartsAnew) {
    struct {
        int32_t start, end;
        int16_t at;
    } cases[] = {{100, 300, 200}, {100, 300, 304}, {100, 105, 103}, {100, 105, 104}};
    for (auto c : cases) {
        int s = shown(1, noise(592));
        store.SampleTable[s].AreaStart = c.start;
        store.SampleTable[s].AreaEnd = c.end;
        windraw(1);
        std::vector<uint8_t> plain = unbanded(1);
        press(1, c.at);
        EXPECT_EQ(band(1, plain), Band(c.at, c.at));
        move(1, 500);
        release(1, 500);
        EXPECT_EQ(store.SampleTable[s].AreaStart, c.at);
        EXPECT_EQ(store.SampleTable[s].AreaEnd, 500);
    }
}

TEST_F(DragTest, PressOutsideTheWaveformOrOnAnEmptySampleDoesNothing) {
    int s = shown(1, noise(1000));
    press(1, -3);
    press(1, 0, 0);
    press(1, 600);
    EXPECT_EQ(app.DragWindow, 0);
    EXPECT_EQ(store.SampleTable[s].AreaStart, -1);
    int e = shown(1, Bytes{});
    press(1, 50);
    EXPECT_EQ(app.DragWindow, 0);
    EXPECT_EQ(store.SampleTable[e].AreaStart, -1);
}

TEST_F(DragTest, DraggingPastTheLeftEdgeScrolls) {
    int s = shown(1, noise(kLong));
    store.SampleTable[s].Zoom = 20;  // 11840 bytes a window
    store.SampleTable[s].DispStart = 30000;
    windraw(1);
    press(1, 300);
    move(1, -5);
    // A third of the window back, and the pointer a third into it.
    EXPECT_EQ(store.SampleTable[s].DispStart, 30000 - 11840 / 3);
    EXPECT_EQ(store.SampleTable[s].AreaEnd, 30000 - 11840 / 3);
    EXPECT_EQ(gfx.video.pointerx, 221);
    EXPECT_EQ(gfx.video.pointery, 192 + 10);
    std::vector<uint8_t> plain = unbanded(1);
    move(1, 197);
    int32_t d = store.SampleTable[s].DispStart;
    int a = int((30000 + 300 * 20 - d) / 20);
    EXPECT_EQ(band(1, plain), Band(197, a));
    for (int i = 0; i < 10; ++i) move(1, -1);  // down to the start, and no further
    EXPECT_EQ(store.SampleTable[s].DispStart, 0);
    EXPECT_EQ(store.SampleTable[s].AreaEnd, 0);
    release(1, -1);
    EXPECT_EQ(store.SampleTable[s].AreaStart, 0);
    EXPECT_EQ(store.SampleTable[s].AreaEnd, 36000);
}

TEST_F(DragTest, DraggingPastTheRightEdgeStopsAtTheEnd) {
    int s = shown(1, noise(kLong));
    store.SampleTable[s].Zoom = 20;
    windraw(1);
    press(1, 100);
    for (int i = 0; i < 10; ++i) move(1, 700);
    EXPECT_EQ(store.SampleTable[s].DispStart, kLong - 11840);
    EXPECT_EQ(store.SampleTable[s].DispEnd, kLong);
    EXPECT_EQ(store.SampleTable[s].AreaEnd, kLong - 1);  // the last byte (once Size, one past it)
    std::vector<uint8_t> plain = unbanded(1);
    move(1, 591);
    EXPECT_EQ(band(1, plain), Band(0, 591));
}

TEST_F(DragTest, ThePressMakesItsWindowActive) {
    int up = shown(0, noise(500));
    store.SampleTable[up].Header.setRate(22050);
    shown(1, noise(500));
    app.ActiveWindow = 1;
    press(0, 10);
    EXPECT_EQ(app.ActiveWindow, 0);
    EXPECT_EQ(app.Samplerate, 22050);
    // While dragging, the other window does not take over.
    areadrag(1, 10, 10, kLeft | kButtonsChanged);
    EXPECT_EQ(app.ActiveWindow, 0);
}

TEST_F(DragTest, ReleaseMirrorsTheArea) {
    switches.areamirror = 1;
    int up = shown(0, noise(200));
    int s = shown(1, noise(592));
    app.ActiveWindow = 1;
    press(1, 100);
    move(1, 400);
    release(1, 400);
    EXPECT_EQ(store.SampleTable[up].AreaStart, 100);
    EXPECT_EQ(store.SampleTable[up].AreaEnd, 199);  // its last byte (once 200, one past it)
    EXPECT_EQ(store.SampleTable[s].AreaEnd, 400);
}

TEST_F(DragTest, RightButtonSetsPosAndDragsALoopPoint) {
    int s = shown(1, noise(592));
    store.SampleTable[s].Header.setLoopStart(100);
    store.SampleTable[s].Header.setLoopEnd(400);
    store.SampleTable[s].Header.setLoopSet(true);
    windraw(1);
    press(1, 250, kRight);
    EXPECT_EQ(store.SampleTable[s].Pos, 250);
    EXPECT_EQ(store.SampleTable[s].Header.LoopStart(), 100);
    press(1, 102, kRight);  // within 4 columns of the loop's start
    move(1, 150, kRight);
    move(1, 180, kRight);
    EXPECT_EQ(store.SampleTable[s].Pos, 180);
    EXPECT_EQ(store.SampleTable[s].Header.LoopStart(), 180);
    EXPECT_EQ(store.SampleTable[s].Header.LoopEnd(), 400);
    release(1, 180);
    move(1, 300, kRight);
    EXPECT_EQ(store.SampleTable[s].Header.LoopStart(), 180);
    EXPECT_EQ(store.SampleTable[s].Pos, 300);
    // The screen shows the marks where the slot has them.
    std::vector<uint8_t> drawn = frame;
    windraw(1);
    EXPECT_EQ(drawn, screen());
}

}  // namespace
