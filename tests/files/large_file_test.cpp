// Files past the 16 MiB a DOS store held: a 100 MiB plain file in and out again byte for
// byte, a 100 MB CD-quality WAV as 25 million frames, and a disk that fills during a load.
#include <sndfile.h>
#include <unistd.h>

#include <cstring>

#include "files/audioreader.h"
#include "files/writer.h"
#include "files_fixture.h"
#include "model/config.h"
#include "store/state.h"

namespace {

constexpr int64_t kMiB = 1 << 20;

// The byte of a large test file at offset: no period a chunk or a block could hide behind.
uint8_t filebyte(int64_t at) { return uint8_t(at * 13 + at / 4093 + at / 1048573); }

Bytes filebytes(int64_t from, int64_t n) {
    Bytes b(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) b[size_t(i)] = filebyte(from + i);
    return b;
}

class LargeFileTest : public FilesTest {
protected:
    // Writes n bytes of filebyte to the file, a block at a time.
    void putlarge(const std::string& name, int64_t n) {
        FILE* f = std::fopen(path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        for (int64_t at = 0; at < n; at += kMiB) {
            Bytes b = filebytes(at, std::min(kMiB, n - at));
            ASSERT_EQ(std::fwrite(b.data(), 1, b.size(), f), b.size());
        }
        std::fclose(f);
    }
    // The sample's bytes from..from+n, through a block read.
    Bytes samplebytes(int s, int32_t from, int32_t n) {
        Bytes b(static_cast<size_t>(n));
        EXPECT_EQ(vmget(s, from, b.data(), n), n);
        return b;
    }
};

TEST_F(LargeFileTest, HundredMiBPlainFileLoadsWholeAndSavesBackByteForByte) {
    constexpr int64_t kBytes = 100 * kMiB;
    putlarge("big.raw", kBytes);
    auto [loaded, s] = loadsample(path("big.raw").c_str());
    ASSERT_EQ(loaded, Load::Loaded);
    ASSERT_EQ(store.SampleTable[s].Size, kBytes);
    for (int32_t at : {int32_t(0), int32_t(16 * kMiB - 5), int32_t(kBytes - 1000)})
        EXPECT_EQ(samplebytes(s, at, 1000), filebytes(at, 1000)) << at;
    EXPECT_EQ(byteat(s, int32_t(kBytes) - 1), filebyte(kBytes - 1));

    switches.saveheader = 0;
    smpsetfile(s, path("back.raw"));
    ASSERT_EQ(savesample(s), Saved::Written);
    FILE* a = std::fopen(path("big.raw").c_str(), "rb");
    FILE* b = std::fopen(path("back.raw").c_str(), "rb");
    ASSERT_TRUE(a && b);
    Bytes x(kMiB), y(kMiB);
    int64_t total = 0;
    size_t n;
    bool same = true;
    while ((n = std::fread(x.data(), 1, x.size(), a)) > 0) {
        same = same && std::fread(y.data(), 1, n, b) == n && std::memcmp(x.data(), y.data(), n) == 0;
        total += int64_t(n);
    }
    EXPECT_EQ(std::fread(y.data(), 1, 1, b), 0u);
    std::fclose(a);
    std::fclose(b);
    EXPECT_TRUE(same);
    EXPECT_EQ(total, kBytes);
    std::remove(path("big.raw").c_str());
    std::remove(path("back.raw").c_str());
}

TEST_F(LargeFileTest, HundredMegabyteCdWavLoadsAsTwentyFiveMillionFrames) {
    constexpr int64_t kFrames = 25'000'000;  // 100 MB of 16-bit stereo
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sf = sf_open(path("cd.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(sf, nullptr);
    // Left and right differ, so the mix is what is checked, not one channel.
    auto frame = [](int64_t f, int c) { return short(((f * 37) % 65536 - 32768) * (c == 0 ? 1 : -1) / 3); };
    std::vector<short> block(2 * 65536);
    for (int64_t f = 0; f < kFrames;) {
        int64_t n = std::min<int64_t>(65536, kFrames - f);
        for (int64_t i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c) block[size_t(2 * i + c)] = frame(f + i, c);
        ASSERT_EQ(sf_writef_short(sf, block.data(), n), n);
        f += n;
    }
    sf_close(sf);

    auto [loaded, s] = loadsample(path("cd.wav").c_str());
    ASSERT_EQ(loaded, Load::Loaded);
    EXPECT_EQ(store.SampleTable[s].Size, kFrames);
    EXPECT_EQ(store.SampleTable[s].Header.Rate(), 44100);
    for (int64_t f : {int64_t(0), int64_t(12'345'678), kFrames - 1})
        EXPECT_EQ(byteat(s, int32_t(f)), audiobyte((frame(f, 0) / 32768.0 + frame(f, 1) / 32768.0) / 2)) << f;
    std::remove(path("cd.wav").c_str());
}

TEST_F(LargeFileTest, ADiskThatFillsStopsTheLoadAndKeepsWhatWasThere) {
    int kept = withbytes(filebytes(5, 3000));
    putlarge("big.raw", 8 * kMiB);
    constexpr int64_t kRoom = 3 * kMiB;  // beyond the 65535 bytes the disk keeps back
    pc::dos_set_free_bytes(kRoom + kMinSwapFree + 1);
    vmfreespace();
    LoadResult result;
    std::string said = messages([&] { result = loadandreport(path("big.raw").c_str()); });
    EXPECT_EQ(result, (LoadResult{Load::Partial, int16_t(kept + 1)}));
    EXPECT_EQ(said, "Sample not completetely loaded (not enough memory): " + path("big.raw") + "\n");
    int s = kept + 1;
    EXPECT_EQ(store.SampleTable[s].Size, kRoom + kChunkBytes);
    EXPECT_EQ(samplebytes(s, 0, store.SampleTable[s].Size), filebytes(0, store.SampleTable[s].Size));
    EXPECT_EQ(bytesof(kept), filebytes(5, 3000));
    EXPECT_EQ(vmusable(), 0);
}

}  // namespace
