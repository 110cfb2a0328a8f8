#pragma once
// The store with its clipboard and one sample in the active (lower) window, filled from a
// byte vector; the dialogs scripted; and the model's view of the bytes: the sample's bytes
// followed by the silence that lies past its end, since a range without an area reaches Size.
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "edit/effect_engine.h"  // clampbyte
#include "edit/effects.h"
#include "model/app.h"
#include "pc/keyboard.h"
#include "pc/xms.h"
#include "store/state.h"
#include "support/dialog_script.h"
#include "support/store_fixture.h"

using Bytes = std::vector<uint8_t>;

inline Bytes noise(size_t n, uint32_t seed = 7) {
    std::mt19937 g(seed);
    Bytes b(n);
    for (uint8_t& x : b) x = uint8_t(g());
    return b;
}
// The model's bytes: the sample and silence past its end.
inline Bytes withtail(Bytes b, size_t tail = 1) {
    b.insert(b.end(), tail, 128);
    return b;
}
// Where two byte strings first differ, for readable failures; -1 when equal.
inline long firstdiff(const Bytes& a, const Bytes& b) {
    if (a == b) return -1;
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return long(i);
}

class EffectsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        pc::xms_set_free_bytes(memory_bytes());
        start(ems_pages());
        ASSERT_TRUE(smpclip());
        dialogs.reset();
        app.InfoDirty = app.WindowDirty = 0;
    }
    void TearDown() override {
        dialogs.reset();
        StoreTest::TearDown();
    }
    virtual int ems_pages() const { return 0; }
    // The machine's memory free for chunks: none puts them on the swap file (or in EMS).
    virtual long long memory_bytes() const { return 0; }

    // A sample holding b, shown in the active window, with the area start..end (-1: none).
    int load(const Bytes& b, int32_t area_start = -1, int32_t area_end = -1) {
        int s = sample(0);
        put(s, 0, b);
        store.SampleTable[s].Size = int32_t(b.size());
        store.SampleTable[s].AreaStart = area_start;
        store.SampleTable[s].AreaEnd = area_end;
        store.SampleTable[s].Header.setRate(11025);
        smpview(s);
        app.WindowSample[app.ActiveWindow] = int16_t(s);
        return s;
    }
    void put(int s, int32_t at, const Bytes& b) {
        for (size_t i = 0; i < b.size(); ++i) {
            int32_t r;
            uint8_t* p = chunkaccess(1, s, at + int32_t(i), &r, Access::Write);
            ASSERT_NE(p, nullptr);
            *p = b[i];
        }
    }
    // The bytes 0 .. n - 1 (n defaults to Size).
    Bytes bytesof(int s, int32_t n = -1) {
        if (n < 0) n = store.SampleTable[s].Size;
        Bytes b;
        for (int32_t at = 0; at < n; ++at) b.push_back(byteat(s, at));
        return b;
    }
    // Runs the effect with these answers to its prompts.
    void run(int16_t id, std::vector<int32_t> numbers = {}, std::vector<int> answers = {}) {
        dialogs.numbers.assign(numbers.begin(), numbers.end());
        dialogs.answers.assign(answers.begin(), answers.end());
        ASSERT_EQ(effectcommand(id), 0);
    }
};

// Where the store puts the chunks: the swap file and memory give the walks spans of chunks,
// EMS one chunk at a time.
enum class Place { Swap, Ems, Memory };

// The test's store with its chunks at place (the swap file unless a test says otherwise).
class PlacedEffectsTest : public EffectsTest {
protected:
    Place place = Place::Swap;
    int ems_pages() const override { return place == Place::Ems ? kAllEms : 0; }
    long long memory_bytes() const override { return place == Place::Memory ? kAllInMemory : 0; }

private:
    static constexpr int kAllEms = 400;
    static constexpr long long kAllInMemory = 64 << 20;
};

constexpr int32_t kSpanBytes = int32_t(kSpanChunks) * kChunkBytes;
// Past a span group and into the next, ending inside a chunk.
constexpr int32_t kBig = kSpanBytes + 9 * kChunkBytes + 123;

// Three chunks and a bit, so that every range below crosses chunk boundaries.
constexpr int32_t kLong = 3 * 16384 + 1234;

// Areas of random places and lengths within kLong bytes, every other one short, none shorter
// than least bytes: every way a run splits into blocks and a tail.
struct Area {
    int32_t start, end;
};
inline std::vector<Area> randomareas(uint32_t seed, int32_t least) {
    constexpr int kAreas = 8;
    constexpr int32_t kShort = 50;
    std::mt19937 g(seed);
    std::vector<Area> areas;
    for (int n = 0; n < kAreas; ++n) {
        int32_t start = int32_t(g() % uint32_t(kLong - least));
        int32_t most = n % 2 ? kShort : kLong - start;
        areas.push_back({start, std::min(kLong - 1, start + least - 1 + int32_t(g() % uint32_t(most)))});
    }
    return areas;
}
