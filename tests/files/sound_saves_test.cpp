// Sound files saved from samples in every store a sample can live in: the file is the same
// whatever store its bytes come from, and its data is the sample's bytes (with the top bit
// turned over where the format's bytes are signed).
#include <algorithm>
#include <cstdio>
#include <string>

#include "files/transfer.h"
#include "placed_files.h"

namespace {

Bytes noise(size_t n) {
    Bytes b(n);
    uint32_t x = 21;
    for (uint8_t& c : b) {
        x = x * 1103515245u + 12345u;
        c = uint8_t(x >> 24);
    }
    return b;
}

Bytes signedbytes(Bytes b) {
    for (uint8_t& c : b) c ^= 0x80;
    return b;
}

// The bytes after the first "data" in the file, as many as the sound has.
Bytes wavdata(const Bytes& file, size_t n) {
    const char tag[] = "data";
    auto at = std::search(file.begin(), file.end(), tag, tag + 4);
    if (file.end() - at < long(8 + n)) return {};
    return Bytes(at + 8, at + 8 + long(n));
}

using SoundSavesTest = PlacedFilesTest;

TEST_F(SoundSavesTest, EveryStoreGivesTheSameFile) {
    for (size_t n : {size_t(1001), size_t(kTransferBytes + 3 * kChunkBytes + 77)}) {
        const Bytes sound = noise(n);
        for (const char* ending : {"wav", "aiff", "au", "s8", "8svx", "flac"}) {
            const std::string name = std::string("out.") + ending;
            SCOPED_TRACE(name + " of " + std::to_string(n));
            Bytes first;
            for (Place p : kPlaces) {
                SCOPED_TRACE(placename(p));
                restart(p);
                const int s = holding(sound);
                store.SampleTable[s].Header.setRate(11025);
                smpsetfile(s, path(name));
                std::remove(path(name).c_str());
                ASSERT_EQ(savesample(s), Saved::Written);
                const Bytes f = contents(name);
                if (p == kPlaces[0]) first = f;
                EXPECT_EQ(f, first);
                if (ending == std::string("s8")) {
                    EXPECT_EQ(f, signedbytes(sound));
                }
                if (ending == std::string("wav")) {
                    EXPECT_EQ(wavdata(f, n), sound);
                }
            }
        }
    }
}

}  // namespace
