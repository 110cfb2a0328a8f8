// Sound files of integer samples are read as integers and rounded to bytes in integers: the
// bytes must be those the reading as doubles gave, for every input.
#include <sndfile.h>

#include <cstring>
#include <vector>

#include "files/audioreader.h"
#include "files_fixture.h"

namespace {

// The byte the reading as doubles makes of one frame: the mean of value / 2^31 a channel.
template <typename Int>
unsigned char doublebyte(const Int* frame, int channels, double scale) {
    double sum = 0;
    for (int c = 0; c < channels; ++c) sum += frame[c] * scale;
    return audiobyte(sum / channels);
}

TEST(IntegerRounding, EqualsTheDoubleRoundingForEverySumOfSixteenBitValues) {
    for (int channels : {1, 2, 3, 4, 6}) {
        std::vector<int> frame(static_cast<size_t>(channels));
        int mismatches = 0;
        for (int64_t sum = -32768 * channels; sum <= 32767 * channels; ++sum) {
            // Any split of the sum over the channels gives the same exact double sum.
            int64_t left = sum;
            for (int c = 0; c < channels; ++c) {
                int64_t v = std::clamp<int64_t>(left, -32768, 32767);
                frame[size_t(c)] = int(v);
                left -= v;
            }
            if (audiobyte(sum * 65536, channels) != doublebyte(frame.data(), channels, 1.0 / 32768)) ++mismatches;
        }
        EXPECT_EQ(mismatches, 0) << channels << " channels";
    }
}

TEST(IntegerRounding, HoldsAtTheFullThirtyTwoBitRange) {
    struct Case {
        std::vector<int> frame;
    } cases[] = {{{INT32_MIN}},          {{INT32_MAX}}, {{INT32_MIN, INT32_MIN}}, {{INT32_MAX, INT32_MAX, INT32_MAX}},
                 {{(1 << 23) - 1}},      {{1 << 23}},   {{-(1 << 23)}},           {{-(1 << 23) - 1}},
                 {{3 << 23, -(1 << 24)}}};
    for (const Case& c : cases) {
        int64_t sum = 0;
        for (int v : c.frame) sum += v;
        int channels = int(c.frame.size());
        EXPECT_EQ(audiobyte(sum, channels), doublebyte(c.frame.data(), channels, 1.0 / 2147483648.0)) << sum;
    }
}

using IntegerReads = FilesTest;

// Each integer subtype written by libsndfile loads as the bytes its double reading gives.
TEST_F(IntegerReads, LoadTheBytesTheDoubleReadingGives) {
    struct Case {
        const char* name;
        int format, channels;
    } cases[] = {
        {"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1},    {"s16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2},
        {"s24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 3},   {"s32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2},
        {"s8.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 2},  {"s16.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1},
        {"s24.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 2}, {"s8.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_S8, 1},
        {"s16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2}, {"s24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2},
    };
    constexpr int kFrames = 70000;  // past a block of frames and a chunk
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> written(size_t(kFrames * c.channels));
        for (size_t i = 0; i < written.size(); ++i) written[i] = int(uint32_t(i * 2654435761u) ^ uint32_t(i << 7));
        SF_INFO info{};
        info.samplerate = 8000;
        info.channels = c.channels;
        info.format = c.format;
        SNDFILE* sf = sf_open(path(c.name).c_str(), SFM_WRITE, &info);
        ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
        ASSERT_EQ(sf_writef_int(sf, written.data(), kFrames), kFrames);
        sf_close(sf);

        std::memset(&info, 0, sizeof info);
        sf = sf_open(path(c.name).c_str(), SFM_READ, &info);
        ASSERT_NE(sf, nullptr);
        std::vector<double> values(size_t(kFrames * c.channels));
        ASSERT_EQ(sf_readf_double(sf, values.data(), kFrames), kFrames);
        sf_close(sf);
        Bytes want(kFrames);
        for (int f = 0; f < kFrames; ++f) want[size_t(f)] = doublebyte(values.data() + f * c.channels, c.channels, 1.0);

        auto [loaded, s] = loadsample(path(c.name).c_str());
        ASSERT_EQ(loaded, Load::Loaded);
        EXPECT_EQ(bytesof(s), want);
        smpremove(s);
    }
}

}  // namespace
