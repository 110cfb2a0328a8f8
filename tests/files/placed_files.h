#pragma once
// The files' tests in each store a sample's chunks can live in: the swap file, memory, memory
// whose free slots lie apart (so that a sample's chunks do), and EMS; with helpers that move a
// sample's bytes in and out whole.
#include <vector>

#include "edit/history.h"
#include "files_fixture.h"
#include "pc/ems.h"
#include "pc/xms.h"
#include "store/state.h"

enum class Place { Swap, Memory, Scattered, Ems };

inline const char* placename(Place p) {
    switch (p) {
    case Place::Swap: return "swap file";
    case Place::Memory: return "memory";
    case Place::Scattered: return "memory with scattered free slots";
    case Place::Ems: return "EMS";
    }
    return "";
}

constexpr Place kPlaces[] = {Place::Memory, Place::Swap, Place::Scattered, Place::Ems};

class PlacedFilesTest : public FilesTest {
protected:
    // The store started afresh with its chunks at the place.
    void restart(Place p) {
        historyclear();
        vmdone();
        for (int k = 0; k < kSlots; ++k) store.SampleTable[k] = SampleSlot{};
        store.SampleTable[kNoSample].AreaStart = -1;
        pc::xms_set_free_bytes(p == Place::Memory || p == Place::Scattered ? 64ll << 20 : 0);
        start(p == Place::Ems ? 512 : 0);
        ASSERT_TRUE(smpclip());
        if (p == Place::Scattered) {
            // Every other free slot, with one in use between: a sample's chunks then lie apart.
            std::vector<int> helpers;
            for (int i = 0; i < 40; ++i) helpers.push_back(sample(2 * kChunkBytes, 9));
            for (int h : helpers) smpclear(h);  // each keeps its first chunk
        }
    }
    int holding(const Bytes& b) {
        int s = sample(0);
        EXPECT_EQ(vmput(s, 0, b.data(), int32_t(b.size())), int32_t(b.size()));
        store.SampleTable[s].Size = int32_t(b.size());
        return s;
    }
    Bytes held(int s) {
        Bytes b(size_t(store.SampleTable[s].Size));
        EXPECT_EQ(vmget(s, 0, b.data(), int32_t(b.size())), int32_t(b.size()));
        return b;
    }
};
