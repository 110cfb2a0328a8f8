// BEG, END, MARK SCRN, UNMARK with area mirroring, and [F] against a plain model.
#include <cmath>

#include "edit/area.h"
#include "edit_fixture.h"
#include "model/app.h"
#include "model/commands.h"
#include "model/config.h"
#include "store/state.h"

namespace {

class AreaTest : public EditTest {
protected:
    // The sample in the other (upper) window.
    int other(const Bytes& b) {
        int s = sample(0);
        put(s, 0, b);
        store.SampleTable[s].Size = int32_t(b.size());
        smpview(s);
        app.WindowSample[0] = int16_t(s);
        return s;
    }
    const SampleSlot& active() { return store.SampleTable[app.WindowSample[app.ActiveWindow]]; }
    void area(int s, int32_t a, int32_t e) {
        store.SampleTable[s].AreaStart = a;
        store.SampleTable[s].AreaEnd = e;
    }
};

TEST_F(AreaTest, BegAndEnd) {
    int s = load(noise(100));
    area(s, -1, -1);
    store.SampleTable[s].Pos = 40;
    ASSERT_EQ(areacommand(kCmdBegin), 0);
    EXPECT_EQ(active().AreaStart, 40);
    EXPECT_EQ(active().AreaEnd, 40);  // the single byte at Pos
    store.SampleTable[s].Pos = 10;
    ASSERT_EQ(areacommand(kCmdEnd), 0);  // before AreaStart: put in order
    EXPECT_EQ(active().AreaStart, 10);
    EXPECT_EQ(active().AreaEnd, 40);
    store.SampleTable[s].Pos = 70;
    ASSERT_EQ(areacommand(kCmdEnd), 0);
    EXPECT_EQ(active().AreaEnd, 70);
    area(s, -1, -1);
    store.SampleTable[s].Pos = 5;
    ASSERT_EQ(areacommand(kCmdEnd), 0);
    EXPECT_EQ(active().AreaStart, 5);
    EXPECT_EQ(active().AreaEnd, 5);
    EXPECT_EQ(app.WindowDirty & 1, 1);
    EXPECT_EQ(app.InfoDirty, 2);
}

TEST_F(AreaTest, MarkScreenAndUnmarkMirror) {
    switches.areamirror = 1;
    int b = other(noise(300));
    int s = load(noise(kLong));
    store.SampleTable[s].DispStart = 16000;
    store.SampleTable[s].DispEnd = 16000 + 592 * 2;
    ASSERT_EQ(areacommand(kCmdMarkScreen), 0);
    EXPECT_EQ(active().AreaStart, 16000);
    EXPECT_EQ(active().AreaEnd, 16000 + 1184);
    // The other sample is shorter: its ends are held within its bytes (once at 300, one
    // past its last byte).
    EXPECT_EQ(store.SampleTable[b].AreaStart, 299);
    EXPECT_EQ(store.SampleTable[b].AreaEnd, 299);
    ASSERT_EQ(areacommand(kCmdUnmark), 0);
    EXPECT_EQ(active().AreaStart, -1);
    EXPECT_EQ(store.SampleTable[b].AreaStart, -1);
    switches.areamirror = 0;
    area(b, 1, 2);
    ASSERT_EQ(areacommand(kCmdMarkScreen), 0);
    EXPECT_EQ(store.SampleTable[b].AreaStart, 1);
}

// An area covers bytes: marked by any command, it ends at the sample's last byte (DispEnd and
// a cursor after the last byte are one past it), and an empty sample gets none.
TEST_F(AreaTest, MarkedAreasEndAtTheLastByte) {
    struct Case {
        int16_t id;
        int32_t size, dispstart, dispend, pos, start, end;
    } cases[] = {
        {kCmdMarkScreen, 5, 0, 5, 0, 0, 4},
        {kCmdMarkScreen, 1000, 100, 400, 0, 100, 400},
        {kCmdMarkScreen, 1000, -10, 2000, 0, 0, 999},
        {kCmdMarkScreen, 0, 0, 0, 0, -1, -1},
        {kCmdBegin, 100, 0, 100, 100, 99, 99},
        {kCmdEnd, 100, 0, 100, 100, 99, 99},
        {kCmdBegin, 0, 0, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        int s = load(noise(size_t(c.size)));
        store.SampleTable[s].DispStart = c.dispstart;
        store.SampleTable[s].DispEnd = c.dispend;
        store.SampleTable[s].Pos = c.pos;
        ASSERT_EQ(areacommand(c.id), 0);
        EXPECT_EQ(active().AreaStart, c.start) << c.id << " on " << c.size;
        EXPECT_EQ(active().AreaEnd, c.end) << c.id << " on " << c.size;
    }
}

TEST_F(AreaTest, OtherIds) {
    load(noise(10));
    for (int16_t id : std::initializer_list<int16_t>{kCmdViewAll, kCmdNothing, kCmdAreaToLoop, kCmdFixArea, kCmdCut})
        EXPECT_EQ(areacommand(id), -1) << id;
}

// [F], modelled on the bytes as a plain vector (silence past its end).
struct Fixed {
    int32_t start, end;
};
int32_t fixone(const Bytes& b, int32_t base, int from, int to) {
    auto v = [&](int32_t at) { return at < int32_t(b.size()) ? b[size_t(at)] - 128 : 0; };
    auto sum = [&](int32_t lo, int32_t hi) {
        int t = 0;
        for (int32_t k = lo; k <= hi; ++k) t += v(base + k);
        return t;
    };
    int32_t best = -1;
    int bestscore = 0;
    for (int i = from; from < to ? i <= to : i >= to; i += from < to ? 1 : -1) {
        if (sum(i, i + 16) > 0 || sum(i - 16, i) < 0) continue;
        int score = 3 * std::abs(v(base + i)) + std::abs(sum(i - 16, i + 16));
        if (best < 0 || score < bestscore) best = i, bestscore = score;
    }
    return best;
}
Fixed fixmodel(const Bytes& b, int32_t start, int32_t end) {
    int32_t base = std::max(start - 32, 0);
    int32_t i = fixone(b, base, 16, 127);
    Fixed f{i < 0 ? -1 : base + i + 1, -1};
    base = std::max(end - 224, 0);
    i = fixone(b, base, 239, 129);
    f.end = i < 0 ? -1 : base + i;
    if (f.start < 0 || f.end < 0 || f.start >= f.end) f = {-1, -1};
    return f;
}

Bytes wave(size_t n, double period, double amplitude, uint32_t seed) {
    Bytes b = noise(n, seed);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(std::lround(128 + amplitude * std::sin(6.2831853 * double(i) / period) + (b[i] % 9) - 4));
    return b;
}

TEST_F(AreaTest, FixSnapsBothEndsAsModelled) {
    struct {
        int32_t start, end;
    } areas[] = {{16384 + 10, 32768 - 5}, {16380, 16390 + 300}, {0, 1000}, {20, kLong - 1}, {kLong - 300, kLong}};
    for (auto a : areas) {
        Bytes b = wave(kLong, 97.0, 90.0, uint32_t(a.start));
        int s = load(b, a.start, a.end);
        ASSERT_EQ(edit(kCmdFixArea), 0);
        Fixed f = fixmodel(b, a.start, a.end);
        EXPECT_EQ(store.SampleTable[s].AreaStart, f.start) << a.start;
        EXPECT_EQ(store.SampleTable[s].AreaEnd, f.end) << a.end;
        EXPECT_NE(f.start, -1);
        EXPECT_EQ(app.WindowDirty & 1, 1);
    }
}

TEST_F(AreaTest, FixOnSilenceTakesTheFirstCandidates) {
    int s = load(Bytes(kLong, 128), 16384, 20000);
    ASSERT_EQ(edit(kCmdFixArea), 0);
    EXPECT_EQ(store.SampleTable[s].AreaStart, 16384 - 32 + 17);
    EXPECT_EQ(store.SampleTable[s].AreaEnd, 20000 - 224 + 239);
}

TEST_F(AreaTest, FixWithoutACrossingRemovesTheArea) {
    int s = load(Bytes(kLong, 250), 16384, 20000);
    ASSERT_EQ(edit(kCmdFixArea), 0);
    EXPECT_EQ(store.SampleTable[s].AreaStart, -1);
    EXPECT_EQ(store.SampleTable[s].AreaEnd, -1);
    ASSERT_EQ(edit(kCmdFixArea), 0);
    EXPECT_EQ(dialogs.messages, Strings{"Can't fix nonexisting area."});
}

}  // namespace
