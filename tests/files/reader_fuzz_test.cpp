// Random files, many of them nearly valid, through the reader: every one loads into a sample
// the store can hold, and the store stays whole.
#include <random>

#include "files_fixture.h"
#include "store/state.h"

namespace {

using ReaderFuzzTest = FilesTest;

TEST_F(ReaderFuzzTest, RandomFilesLoadSafely) {
    std::mt19937 rng(20240601);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        Bytes file(size_t(pick(4) == 0 ? pick(81) : pick(40000)));
        for (uint8_t& b : file) b = uint8_t(rng());
        if (file.size() >= 80 && pick(4) != 0) {
            file[0] = 1;
            file[76] = 'S', file[77] = 'C', file[78] = 'R', file[79] = 'S';
            file[29] = uint8_t(pick(3) == 0 ? rng() : unsigned(pick(2) * 2));
            if (pick(2)) file[15] = 0, file[14] = uint8_t(pick(8));
        }
        put("fuzz", file);
        auto [loaded, s] = loadsample(path("fuzz").c_str());
        ASSERT_EQ(loaded, Load::Loaded);
        ASSERT_EQ(s, 1);
        const SampleSlot& slot = store.SampleTable[s];
        EXPECT_GE(slot.Size, 0);
        EXPECT_LE(slot.Size, 2 * int32_t(file.size()));
        EXPECT_GE(chainlength(s), 1 + (slot.Size > 0 ? (slot.Size - 1) / kChunkBytes : 0));
        byteat(s, slot.Size > 0 ? slot.Size - 1 : 0);
        smpremove(s);
    }
    EXPECT_EQ(chainlength(kClipboard), 1);
}

}  // namespace
