// Packed sample files saved and loaded across the stores a sample can live in: the file's
// bytes and the loaded sample's bytes are what the code one sample at a time gives, for every
// kind of sound (silence, noise, runs, every byte value, full-scale swings that overshoot) and
// lengths around the coder's blocks, the file's 8192-byte buffer and the store's steps.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "files/header.h"
#include "files/transfer.h"
#include "model/config.h"
#include "packed_model.h"
#include "placed_files.h"

namespace {

struct Lcg {
    uint32_t x;
    uint8_t next() {
        x = x * 1103515245u + 12345u;
        return uint8_t(x >> 24);
    }
};

// The sounds, each n bytes long.
struct Sound {
    const char* name;
    std::function<Bytes(size_t)> make;
};

const Sound kSounds[] = {
    {"silence", [](size_t n) { return Bytes(n, 128); }},
    {"bottom", [](size_t n) { return Bytes(n, 0); }},
    {"top", [](size_t n) { return Bytes(n, 255); }},
    {"noise",
     [](size_t n) {
         Bytes b(n);
         Lcg g{7};
         for (uint8_t& x : b) x = g.next();
         return b;
     }},
    {"runs",
     [](size_t n) {
         Bytes b;
         Lcg g{11};
         while (b.size() < n) b.insert(b.end(), std::min<size_t>(n - b.size(), 1 + g.next() % 200), g.next());
         return b;
     }},
    {"every byte rising",
     [](size_t n) {
         Bytes b(n);
         for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i);
         return b;
     }},
    {"every byte in jumps",
     [](size_t n) {
         Bytes b(n);
         for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 167 + i / 256);
         return b;
     }},
    {"full swing each sample",
     [](size_t n) {
         Bytes b(n);
         for (size_t i = 0; i < n; ++i) b[i] = i % 2 ? 255 : 0;
         return b;
     }},
    {"full swing every 37",
     [](size_t n) {
         Bytes b(n);
         for (size_t i = 0; i < n; ++i) b[i] = (i / 37) % 2 ? 0 : 255;
         return b;
     }},
    {"near the top and bottom",
     [](size_t n) {
         Bytes b(n);
         Lcg g{5};
         for (uint8_t& x : b) x = uint8_t(g.next() % 2 ? 255 - g.next() % 30 : g.next() % 30);
         return b;
     }},
    {"small steps",
     [](size_t n) {
         Bytes b(n);
         Lcg g{3};
         int v = 128;
         for (uint8_t& x : b) {
             v = std::clamp(v + int(g.next() % 61) - 30, 0, 255);
             x = uint8_t(v);
         }
         return b;
     }},
};

// Packed data bytes, each n long.
const Sound kCodes[] = {
    {"random codes",
     [](size_t n) {
         Bytes b(n);
         Lcg g{99};
         for (uint8_t& x : b) x = g.next();
         return b;
     }},
    {"every code pair",
     [](size_t n) {
         Bytes b(n);
         for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 31 + i / 256);
         return b;
     }},
    // Long climbs and falls carry the running value past 16 bits either way, where it wraps.
    {"climbs and falls",
     [](size_t n) {
         Bytes b(n);
         for (size_t i = 0; i < n; ++i) b[i] = (i / 1000) % 3 == 0 ? 0x77 : (i / 1000) % 3 == 1 ? 0xFF : 0x7F;
         return b;
     }},
    {"steps of nothing", [](size_t n) { return Bytes(n, 0x88); }},
};

constexpr size_t kLong = size_t(kTransferBytes + 3 * kPackBlockCodes + 77);
const size_t kShortLengths[] = {0,  1,  2,  3,   15,  16,   17,   31,    32,    33,
                                63, 64, 65, 127, 129, 1000, 1001, 16383, 16384, 16385};
const size_t kLongLengths[] = {kPackBlockCodes * 2 + 1, size_t(kTransferBytes) - 1, size_t(kTransferBytes) + 2, kLong};

class PackedFilesTest : public PlacedFilesTest {
protected:
    void TearDown() override {
        switches.savepacked = 0;
        switches.saveheader = 1;
        PlacedFilesTest::TearDown();
    }
    // The sample saved packed (with the header or without), the file's data bytes.
    Bytes saved(const Bytes& sound, bool withheader) {
        std::remove(path("out.smp").c_str());
        switches.savepacked = 1;
        switches.saveheader = withheader;
        const int s = holding(sound);
        smpsetfile(s, path("out.smp"));
        EXPECT_EQ(savesample(s), Saved::Written);
        smpremove(s);
        Bytes f = contents("out.smp");
        if (!withheader) return f;
        EXPECT_GE(f.size(), 80u);
        if (f.size() < 80) return {};
        EXPECT_EQ(f[29], 2);
        EXPECT_EQ(f[16] | f[17] << 8 | f[18] << 16 | f[19] << 24, int(sound.size()));
        return Bytes(f.begin() + 80, f.end());
    }
    // A packed file of these data bytes loaded, the sample's bytes.
    Bytes loaded(const Bytes& data, uint16_t paragraphs = 5) {
        Bytes file = join(header(paragraphs, 2), Bytes(size_t(paragraphs) * 16 - 80, 0x5A));
        put("in.smp", join(file, data));
        auto [outcome, s] = loadsample(path("in.smp").c_str());
        EXPECT_EQ(outcome, Load::Loaded);
        if (outcome != Load::Loaded) return {};
        Bytes b = held(s);
        smpremove(s);
        return b;
    }
};

// Every sound at every length in memory; the long sounds, whose blocks cross the chunks, in
// each store.
TEST_F(PackedFilesTest, SavesGiveTheCodesAndLoadBackTheirSamples) {
    for (Place p : kPlaces) {
        SCOPED_TRACE(placename(p));
        restart(p);
        for (const Sound& sound : kSounds) {
            SCOPED_TRACE(sound.name);
            const bool longsound = sound.name == std::string("noise") || sound.name == std::string("small steps") ||
                                   sound.name == std::string("full swing every 37");
            std::vector<size_t> lengths;
            if (p == Place::Memory || longsound) lengths.assign(std::begin(kShortLengths), std::end(kShortLengths));
            if (longsound) lengths.insert(lengths.end(), std::begin(kLongLengths), std::end(kLongLengths));
            for (size_t n : lengths) {
                SCOPED_TRACE(n);
                const Bytes in = sound.make(n);
                const Bytes want = packedmodel::packed(in);
                const Bytes data = saved(in, true);
                ASSERT_EQ(data, want);
                EXPECT_EQ(loaded(data), packedmodel::unpacked(want));
            }
        }
    }
}

TEST_F(PackedFilesTest, WithoutTheHeaderTheFileIsTheCodesAlone) {
    restart(Place::Memory);
    for (size_t n : {size_t(0), size_t(1), size_t(5), size_t(kPackBlockCodes + 3)}) {
        SCOPED_TRACE(n);
        const Bytes in = kSounds[3].make(n);
        EXPECT_EQ(saved(in, false), packedmodel::packed(in));
    }
}

TEST_F(PackedFilesTest, LoadsGiveTheSamplesOfTheirCodes) {
    for (Place p : kPlaces) {
        SCOPED_TRACE(placename(p));
        restart(p);
        for (const Sound& codes : kCodes) {
            SCOPED_TRACE(codes.name);
            for (size_t n : {size_t(1), size_t(7), size_t(8), size_t(9), size_t(16), size_t(17), size_t(100),
                             size_t(kPackBlockBytes - 1), size_t(kPackBlockBytes), size_t(kPackBlockBytes + 1),
                             size_t(kTransferBytes / 2 + 3 * kPackBlockBytes + 11)}) {
                SCOPED_TRACE(n);
                const Bytes data = codes.make(n);
                EXPECT_EQ(loaded(data), packedmodel::unpacked(data));
            }
        }
    }
}

// The data may start past the 80-byte header: the codes count from where the header says.
TEST_F(PackedFilesTest, DataAfterALongerHeaderLoads) {
    restart(Place::Memory);
    const Bytes data = kCodes[0].make(kPackBlockBytes + 5);
    EXPECT_EQ(loaded(data, 7), packedmodel::unpacked(data));
}

}  // namespace
