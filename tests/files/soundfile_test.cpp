// Sound files through libsndfile: the reader takes WAV, AIFF and FLAC as samples, the writers
// give 8-bit mono WAV for names ending in ".wav". The files are made here with libsndfile.
#include <sndfile.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <tuple>
#include <type_traits>

#include "files/audioreader.h"
#include "files/transfer.h"
#include "files_fixture.h"
#include "model/app.h"
#include "model/config.h"
#include "pc/xms.h"
#include "store/state.h"

namespace {

// A sound file of interleaved frames, with a first loop [start, end) when end > start.
template <typename T>
void makesound(const std::string& file, int format, int channels, int rate, const std::vector<T>& samples,
               int64_t loopstart = 0, int64_t loopend = 0) {
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
    if (loopend > loopstart) {
        SF_INSTRUMENT ins;
        std::memset(&ins, 0, sizeof ins);
        ins.basenote = 60;
        ins.key_hi = ins.velocity_hi = 127;
        ins.loop_count = 1;
        ins.loops[0].mode = SF_LOOP_FORWARD;
        ins.loops[0].start = unsigned(loopstart);
        ins.loops[0].end = unsigned(loopend);
        ASSERT_EQ(sf_command(sf, SFC_SET_INSTRUMENT, &ins, sizeof ins), SF_TRUE);
    }
    sf_count_t n = sf_count_t(samples.size());
    if constexpr (std::is_same_v<T, short>)
        EXPECT_EQ(sf_write_short(sf, samples.data(), n), n);
    else if constexpr (std::is_same_v<T, float>)
        EXPECT_EQ(sf_write_float(sf, samples.data(), n), n);
    else
        EXPECT_EQ(sf_write_raw(sf, samples.data(), n), n);
    sf_close(sf);
}

// What libsndfile makes of a file: its format, channels, rate, frames and first loop.
struct Opened {
    int format = 0, channels = 0, rate = 0;
    int64_t frames = 0;
    int loops = 0;
    int64_t loopstart = 0, loopend = 0;
};
Opened opened(const std::string& file) {
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    Opened o;
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) return o;
    o = Opened{info.format, info.channels, info.samplerate, info.frames};
    SF_INSTRUMENT ins;
    std::memset(&ins, 0, sizeof ins);
    if (sf_command(sf, SFC_GET_INSTRUMENT, &ins, sizeof ins) == SF_TRUE && ins.loop_count > 0) {
        o.loops = ins.loop_count;
        o.loopstart = ins.loops[0].start;
        o.loopend = ins.loops[0].end;
    }
    sf_close(sf);
    return o;
}

// Every byte value, and a run long enough to cross a chunk.
Bytes everybyte(size_t n) {
    Bytes b(n);
    uint32_t x = 12345;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = i < 256 ? uint8_t(i) : uint8_t(x >> 24);
    }
    return b;
}

// The byte for v steps of 1/128: the nearest integer, halves away from zero, clamped.
uint8_t expected(double v) {
    int n = int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
    return uint8_t(128 + std::clamp(n, -128, 127));
}

class SoundFileTest : public FilesTest {
protected:
    void TearDown() override {
        for (const std::string& name : files.list()) EXPECT_EQ(name.find(".~"), std::string::npos) << name;
        FilesTest::TearDown();
    }
};

TEST_F(SoundFileTest, EightBitMonoRoundTripKeepsEveryByte) {
    for (const char* name : {"kick.wav", "KICK2.WAV", "Mixed.Wav"}) {
        SCOPED_TRACE(name);
        app.Samplerate = 8000;  // the current rate of another window is not the file's
        int s = withbytes(everybyte(kChunkBytes + 1000));
        store.SampleTable[s].Header.setRate(22050);
        smpsetfile(s, path(name));
        ASSERT_EQ(savesample(s), Saved::Written);
        Opened o = opened(path(name));
        EXPECT_EQ(o.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
        EXPECT_EQ(o.channels, 1);
        EXPECT_EQ(o.rate, 22050);
        EXPECT_EQ(o.frames, kChunkBytes + 1000);
        EXPECT_EQ(o.loops, 0) << "no loop switch, no loop";
        smpremove(s);
        app.Samplerate = 13000;
        auto [loaded, back] = loadsample(path(name).c_str());
        ASSERT_EQ(loaded, Load::Loaded);
        EXPECT_EQ(bytesof(back), everybyte(kChunkBytes + 1000));
        EXPECT_EQ(store.SampleTable[back].Header.Rate(), 22050);
        EXPECT_FALSE(store.SampleTable[back].Header.LoopSet());
        smpremove(back);
    }
}

// Frames are mixed straight into the sample's chunks: across the chunks and the store's 1 MiB
// steps, in memory and on the swap file alike, every byte is the frame's.
TEST_F(SoundFileTest, LongFilesLoadAcrossEveryBoundary) {
    const int32_t frames = kTransferBytes + kChunkBytes + 77;
    const Bytes bytes = everybyte(size_t(frames));
    std::vector<short> stereo;
    for (uint8_t b : bytes) stereo.insert(stereo.end(), 2, short((b - 128) * 256));
    makesound(path("u8.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 22050, bytes);
    makesound(path("s16.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 22050, stereo);
    for (long long memory : {0ll, 4ll * kTransferBytes}) {
        for (const char* name : {"u8.wav", "s16.wav"}) {
            SCOPED_TRACE(std::string(name) + (memory ? " in memory" : " on the swap file"));
            vmdone();
            for (int k = 0; k < kSlots; ++k) store.SampleTable[k] = SampleSlot{};
            pc::xms_set_free_bytes(memory);
            start();
            ASSERT_TRUE(smpclip());
            auto [loaded, s] = loadsample(path(name).c_str());
            ASSERT_EQ(loaded, Load::Loaded);
            EXPECT_EQ(store.ChunkTable[size_t(store.SampleTable[s].Chunks.back())].Where,
                      memory ? kWhereMemory : kWhereSwap);
            EXPECT_EQ(bytesof(s), bytes);
            smpremove(s);
        }
    }
}

TEST_F(SoundFileTest, LoopSurvivesAsTheFirstLoopOfTheInstrumentChunk) {
    int s = withbytes(everybyte(3000));
    SampleHeader& h = store.SampleTable[s].Header;
    h.setLoopStart(100);
    h.setLoopEnd(2999);  // the loop's last byte is the sample's last
    h.setLoopSet(true);
    smpsetfile(s, path("loop.wav"));
    ASSERT_EQ(savesample(s), Saved::Written);
    Opened o = opened(path("loop.wav"));
    EXPECT_EQ(o.loops, 1);
    EXPECT_EQ(o.loopstart, 100);
    EXPECT_EQ(o.loopend, 3000) << "libsndfile counts the end exclusively";
    // In the file the smpl chunk names the loop's last sample, as other programs read it.
    Bytes f = contents("loop.wav");
    auto at = std::search(f.begin(), f.end(), std::begin("smpl"), std::begin("smpl") + 4);
    ASSERT_NE(at, f.end());
    size_t loop = size_t(at - f.begin()) + 8 + 36;
    EXPECT_EQ(f[loop + 8] | f[loop + 9] << 8, 100);
    EXPECT_EQ(f[loop + 12] | f[loop + 13] << 8, 2999);
    smpremove(s);
    auto [loaded, back] = loadsample(path("loop.wav").c_str());
    ASSERT_EQ(loaded, Load::Loaded);
    EXPECT_EQ(store.SampleTable[back].Header.LoopStart(), 100);
    EXPECT_EQ(store.SampleTable[back].Header.LoopEnd(), 2999);
    EXPECT_TRUE(store.SampleTable[back].Header.LoopSet());
    EXPECT_EQ(bytesof(back), everybyte(3000));
}

TEST_F(SoundFileTest, SixteenBitStereoMixesToMonoEightBitWithItsRate) {
    struct Frame {
        short left, right;
        uint8_t want;
    } frames[] = {
        {0, 0, 128},       {32767, 32767, 255}, {-32768, -32768, 0}, {100, -100, 128},     {128, 128, 129},
        {-128, -128, 127}, {127, 127, 128},     {256, 0, 128 + 1},   {-32768, 32767, 128}, {16384, 16384, 192},
        {-16384, 0, 96},   {383, 383, 129},     {384, 384, 130},     {32767, 32640, 255},  {-32767, -32767, 0},
    };
    std::vector<short> samples;
    Bytes want;
    // The table, then a known signal long enough to cross a chunk.
    for (const Frame& f : frames) {
        samples.push_back(f.left), samples.push_back(f.right);
        want.push_back(f.want);
    }
    for (int i = 0; i < 20000; ++i) {
        short l = short(20000 * std::sin(i * 0.01)), r = short(12000 * std::cos(i * 0.037));
        samples.push_back(l), samples.push_back(r);
        want.push_back(expected((l + r) / 512.0));
    }
    makesound(path("stereo.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, samples);
    auto [loaded, s] = loadsample(path("stereo.wav").c_str());
    ASSERT_EQ(loaded, Load::Loaded);
    ASSERT_EQ(s, 1);
    EXPECT_EQ(store.SampleTable[s].Header.Rate(), 44100);
    EXPECT_EQ(store.SampleTable[s].Name, "stereo.wav");
    EXPECT_EQ(store.SampleTable[s].Size, int32_t(want.size()));
    EXPECT_EQ(bytesof(s), want);
}

TEST_F(SoundFileTest, FlacAiffAndFloatWavLoad) {
    struct Case {
        const char* name;
        int format;
    } cases[] = {
        {"a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"a.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
        {"a24.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
    };
    std::vector<short> samples;
    Bytes want;
    for (int i = 0; i < 5000; ++i) {
        samples.push_back(short((i * 37) % 65536 - 32768));
        want.push_back(expected(samples.back() / 256.0));
    }
    std::vector<float> floats;
    for (short v : samples) floats.push_back(float(v) / 32768.0f);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if ((c.format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT)
            makesound(path(c.name), c.format, 1, 8000 + n, floats);
        else
            makesound(path(c.name), c.format, 1, 8000 + n, samples);
        auto [loaded, s] = loadsample(path(c.name).c_str());
        ASSERT_EQ(loaded, Load::Loaded);
        EXPECT_EQ(store.SampleTable[s].Header.Rate(), 8000 + n);
        EXPECT_EQ(bytesof(s), want);
        ++n;
    }
}

TEST_F(SoundFileTest, FirstLoopOfOtherFilesAndLoopsOutsideTheData) {
    struct Case {
        const char* name;
        int format;
        int64_t start, end;
        bool set;
    } cases[] = {
        {"l.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 10, 400, true},
        {"whole.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 0, 1000, true},
        {"past.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 10, 1001, false},  // beyond the last frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makesound(path(c.name), c.format, 1, 11025, std::vector<short>(1000, 256), c.start, c.end);
        auto [loaded, s] = loadsample(path(c.name).c_str());
        ASSERT_EQ(loaded, Load::Loaded);
        const SampleHeader& h = store.SampleTable[s].Header;
        EXPECT_EQ(h.LoopSet(), c.set);
        if (c.set) {
            EXPECT_EQ(h.LoopStart(), c.start);
            EXPECT_EQ(h.LoopEnd(), c.end - 1);
        }
        EXPECT_EQ(bytesof(s), Bytes(1000, 129));
    }
}

TEST_F(SoundFileTest, TruncatedOrCorruptWavLoadsAsPlainData) {
    makesound(path("good.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 22050, everybyte(500));
    Bytes good = contents("good.wav");
    Bytes nochannels = good;
    nochannels[22] = 0;  // the fmt chunk's channel count
    Bytes badformat = good;
    badformat[20] = 0x77, badformat[21] = 0x77;  // no such format tag
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"cut.wav", Bytes(good.begin(), good.begin() + 30)},
        {"nochannels.wav", nochannels},
        {"badformat.wav", badformat},
        {"riff.wav", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.name, c.file);
        auto [loaded, s] = loadsample(path(c.name).c_str());
        ASSERT_EQ(loaded, Load::Loaded);
        EXPECT_EQ(bytesof(s), c.file);
        EXPECT_EQ(store.SampleTable[s].Header.Rate(), 13000);
    }
}

// A WAV or AU rate that libsndfile refuses (0, or 2^31 Hz and up) loads the file as its format,
// at the nearest rate a sample holds and with the message any file's rate outside them gives.
TEST_F(SoundFileTest, AWavOrAuRateLibsndfileRefusesLoadsAtTheNearest) {
    auto setrate = [](Bytes& b, size_t at, bool bigendian, uint32_t rate) {
        for (size_t i = 0; i < 4; ++i) b[at + i] = uint8_t(rate >> (8 * (bigendian ? 3 - i : i)));
    };
    // libsndfile's WAV, with a chunk of odd length and its pad byte before the format chunk.
    makesound(path("plain.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 8000, everybyte(500));
    const Bytes plain = contents("plain.wav");
    Bytes junk = Bytes(plain.begin(), plain.begin() + 12);
    for (uint8_t b : Bytes{'J', 'U', 'N', 'K', 3, 0, 0, 0, 1, 2, 3, 0}) junk.push_back(b);
    junk.insert(junk.end(), plain.begin() + 12, plain.end());
    setrate(junk, 4, false, uint32_t(junk.size() - 8));
    put("junk.wav", junk);
    struct Format {
        const char* name;
        int format;
        size_t rateat;  // where the rate field lies
        bool bigendian;
    } formats[] = {
        {"plain.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 24, false},
        {"junk.wav", 0, 36, false},
        {"big.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8 | SF_ENDIAN_BIG, 24, true},
        {"big.au", SF_FORMAT_AU | SF_FORMAT_PCM_S8, 16, true},
        {"little.au", SF_FORMAT_AU | SF_FORMAT_PCM_S8 | SF_ENDIAN_LITTLE, 16, false},
    };
    struct Rate {
        uint32_t rate;
        int32_t loaded;
    } rates[] = {{0, 1}, {0x80000000u, INT32_MAX}, {0xFFFFFFFFu, INT32_MAX}};
    for (const Format& f : formats) {
        if (f.format) makesound(path(f.name), f.format, 1, 8000, everybyte(500));
        auto [outcome, ok] = loadsample(path(f.name).c_str());
        ASSERT_EQ(outcome, Load::Loaded) << f.name;
        ASSERT_EQ(store.SampleTable[ok].Header.Rate(), 8000) << f.name << ": the rate field is where the table says";
        const Bytes loaded = bytesof(ok);
        smpremove(ok);
        for (const Rate& r : rates) {
            SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(r.rate));
            Bytes file = contents(f.name);
            setrate(file, f.rateat, f.bigendian, r.rate);
            put("odd", file);
            LoadResult odd;
            const std::string said = messages([&] { odd = loadsample(path("odd").c_str()); });
            ASSERT_EQ(odd.outcome, Load::Loaded);
            int s = odd.sample;
            EXPECT_EQ(said, path("odd") + " gives a rate of " + std::to_string(r.rate) + " Hz:\nloaded at " +
                                std::to_string(r.loaded) + " Hz.\n");
            EXPECT_EQ(store.SampleTable[s].Header.Rate(), r.loaded);
            EXPECT_EQ(bytesof(s), loaded) << "the sound, not the header";
            smpremove(s);
        }
    }
}

// An AIFF's rate is an 80-bit float, which libsndfile reads as 1 Hz below 1 Hz, refuses below
// 0 and caps from 2^30 Hz up: the file's own rate in whole Hz loads at the nearest a sample
// holds, with the message any file's rate outside them gives; the sound is the file's.
TEST_F(SoundFileTest, AnAiffRateLoadsAsTheFieldHoldsIt) {
    struct Extended {
        bool negative;
        int power;  // of two, of the mantissa's top bit
        uint64_t mantissa;
    };
    auto whole = [](int64_t n) {
        return Extended{false, 63 - std::countl_zero(uint64_t(n)), uint64_t(n) << std::countl_zero(uint64_t(n))};
    };
    auto setrate = [](Bytes& b, size_t at, const Extended& e) {
        const int exponent = e.power + 16383;
        b[at] = uint8_t((e.negative ? 0x80 : 0) | exponent >> 8);
        b[at + 1] = uint8_t(exponent);
        for (size_t i = 0; i < 8; ++i) b[at + 2 + i] = uint8_t(e.mantissa >> (56 - 8 * i));
    };
    makesound(path("plain.aiff"), SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 1, 8000, everybyte(500));
    const Bytes plain = contents("plain.aiff");
    // A chunk of odd length and its pad byte before COMM.
    Bytes named = Bytes(plain.begin(), plain.begin() + 12);
    for (uint8_t b : Bytes{'N', 'A', 'M', 'E', 0, 0, 0, 5, 'k', 'i', 'c', 'k', 's', 0}) named.push_back(b);
    named.insert(named.end(), plain.begin() + 12, plain.end());
    const uint32_t form = uint32_t(named.size() - 8);
    for (size_t i = 0; i < 4; ++i) named[4 + i] = uint8_t(form >> (24 - 8 * i));
    const Extended zero{false, -16383, 0}, half{false, -1, uint64_t(1) << 63};
    const Extended fraction{false, 14, 0xADDD1745D1745D17u};  // 22254.54...
    struct Rate {
        const char* what;
        Extended rate;
        int32_t loaded;
        const char* said;  // the rate the message gives; null: no message
    } rates[] = {
        {"zero", zero, 1, "0"},
        {"half a Hz", half, 1, "0"},
        {"negative", Extended{true, 12, uint64_t(8000) << 51}, 1, "-8000"},
        {"negative zero", Extended{true, -16383, 0}, 1, "0"},
        {"the fraction libsndfile drops too", fraction, 22254, nullptr},
        {"2^30", whole(int64_t(1) << 30), 1 << 30, nullptr},
        {"2^31", whole(int64_t(1) << 31), INT32_MAX, "2147483648"},
        {"2^100", Extended{false, 100, uint64_t(1) << 63}, INT32_MAX, "9223372036854775807"},
    };
    for (auto [name, file, rateat] : {std::tuple{"plain", plain, size_t(28)}, std::tuple{"named", named, size_t(42)}}) {
        put("good.aiff", file);
        auto [outcome, ok] = loadsample(path("good.aiff").c_str());
        ASSERT_EQ(outcome, Load::Loaded) << name;
        ASSERT_EQ(store.SampleTable[ok].Header.Rate(), 8000) << name << ": the rate field is where the table says";
        const Bytes loaded = bytesof(ok);
        EXPECT_EQ(loaded.size(), 500u);
        smpremove(ok);
        for (const Rate& r : rates) {
            SCOPED_TRACE(std::string(name) + ", " + r.what);
            setrate(file, rateat, r.rate);
            put("odd.aiff", file);
            LoadResult odd;
            const std::string said = messages([&] { odd = loadsample(path("odd.aiff").c_str()); });
            ASSERT_EQ(odd.outcome, Load::Loaded);
            EXPECT_EQ(said, r.said ? path("odd.aiff") + " gives a rate of " + r.said + " Hz:\nloaded at " +
                                         std::to_string(r.loaded) + " Hz.\n"
                                   : "");
            EXPECT_EQ(store.SampleTable[odd.sample].Header.Rate(), r.loaded);
            EXPECT_EQ(bytesof(odd.sample), loaded) << "the sound, not the header";
            smpremove(odd.sample);
        }
    }
}

TEST_F(SoundFileTest, FramesThatLookLikeMpegStayPlainData) {
    // Frame sync bits of an MPEG-1 layer III stream at 128 kbit/s, repeated: nothing marks it.
    Bytes file;
    for (int frame = 0; frame < 20; ++frame) {
        Bytes f(417, 0x80);
        f[0] = 0xFF, f[1] = 0xFB, f[2] = 0x90, f[3] = 0x00;
        file.insert(file.end(), f.begin(), f.end());
    }
    put("loud.smp", file);
    ASSERT_EQ(opened(path("loud.smp")).format & SF_FORMAT_TYPEMASK, SF_FORMAT_MPEG) << "libsndfile takes it for MPEG";
    auto [loaded, s] = loadsample(path("loud.smp").c_str());
    ASSERT_EQ(loaded, Load::Loaded);
    ASSERT_EQ(s, 1);
    EXPECT_EQ(bytesof(s), file);
}

TEST_F(SoundFileTest, SampleFilesWithHeaderAreNeverTakenForSound) {
    // A header file whose data happens to be a whole WAV keeps the WAV's bytes as its data.
    makesound(path("inner.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 8000, everybyte(300));
    Bytes file = join(header(5, 0, 9000), contents("inner.wav"));
    put("wrapped.smp", file);
    auto [loaded, s] = loadsample(path("wrapped.smp").c_str());
    ASSERT_EQ(loaded, Load::Loaded);
    ASSERT_EQ(s, 1);
    EXPECT_EQ(bytesof(s), contents("inner.wav"));
    EXPECT_EQ(store.SampleTable[s].Header.Rate(), 9000);
}

TEST_F(SoundFileTest, AreaToAWavNameHasNoLoop) {
    switches.saveheader = 0;  // a WAV always has its header
    switches.savepacked = 1;  // and is never packed
    int s = withbytes(everybyte(1000));
    store.SampleTable[s].Header.setRate(16000);
    store.SampleTable[s].Header.setLoopStart(100);
    store.SampleTable[s].Header.setLoopEnd(900);
    store.SampleTable[s].Header.setLoopSet(true);
    store.SampleTable[s].AreaStart = 250;
    store.SampleTable[s].AreaEnd = 749;
    ASSERT_EQ(savearea(s, path("area.WAV").c_str()), Saved::Written);
    Opened o = opened(path("area.WAV"));
    EXPECT_EQ(o.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    EXPECT_EQ(o.rate, 16000);
    EXPECT_EQ(o.frames, 500);
    EXPECT_EQ(o.loops, 0);
    auto [loaded, back] = loadsample(path("area.WAV").c_str());
    ASSERT_EQ(loaded, Load::Loaded);
    Bytes all = everybyte(1000);
    EXPECT_EQ(bytesof(back), Bytes(all.begin() + 250, all.begin() + 750));
    EXPECT_FALSE(store.SampleTable[back].Header.LoopSet());
}

TEST_F(SoundFileTest, OtherNamesAreWrittenAsBefore) {
    for (const char* name : {"x.wave", "xwav", "x.wav.smp"}) {
        SCOPED_TRACE(name);
        int s = withbytes({1, 2, 3});
        smpsetfile(s, path(name));
        ASSERT_EQ(savesample(s), Saved::Written);
        Bytes f = contents(name);
        ASSERT_EQ(f.size(), 83u);
        EXPECT_EQ(std::string(f.begin() + 76, f.begin() + 80), "SCRS");
        smpremove(s);
    }
}

TEST_F(SoundFileTest, OverwriteQuestionForWavToo) {
    put("old.wav", {9, 9, 9});
    int s = withbytes({1, 2});
    smpsetfile(s, path("old.wav"));
    Saved result = Saved::Written;
    EXPECT_EQ(messages([&] { result = savesample(s); }), "Overwrite existing file?\n");  // answered no
    EXPECT_EQ(result, Saved::NotWritten);
    EXPECT_EQ(contents("old.wav"), (Bytes{9, 9, 9}));
}

TEST_F(SoundFileTest, AudioByteRoundsToNearestAndClamps) {
    struct Case {
        double value;
        unsigned char want;
    } cases[] = {{0.0, 128},       {1.0, 255},        {-1.0, 0},         {2.5, 255},         {-7.0, 0},
                 {0.5 / 128, 129}, {-0.5 / 128, 127}, {0.49 / 128, 128}, {127.5 / 128, 255}, {NAN, 0}};
    for (const Case& c : cases) EXPECT_EQ(audiobyte(c.value), c.want) << c.value;
}

class SoundFileOutOfMemoryTest : public SoundFileTest {
    int ems_pages() const override { return 3; }
};

TEST_F(SoundFileOutOfMemoryTest, KeepsWhatFitsWithItsMessage) {
    pc::dos_set_free_bytes(0);  // three EMS pages and no disk: the clipboard's and two more
    Bytes data = everybyte(3 * kChunkBytes);
    makesound(path("big.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 32000, data);
    LoadResult result;
    std::string said = messages([&] { result = loadandreport(path("big.wav").c_str()); });
    EXPECT_EQ(result, (LoadResult{Load::Partial, 1}));
    EXPECT_EQ(said, "Sample not completetely loaded (not enough memory): " + path("big.wav") + "\n");
    EXPECT_EQ(store.SampleTable[1].Size, 2 * kChunkBytes);
    EXPECT_EQ(bytesof(1), Bytes(data.begin(), data.begin() + 2 * kChunkBytes));
    EXPECT_EQ(store.SampleTable[1].Header.Rate(), 32000);
}

}  // namespace
