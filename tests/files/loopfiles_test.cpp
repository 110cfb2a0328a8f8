// The loop in the IFF formats libsndfile writes without one (AIFF's markers and instrument,
// 8SVX's VHDR), checked against the formats' documents by a reader of the tests' own; the
// loops of such files written elsewhere; and the rates each format holds, saved and read.
#include <map>

#include "files_fixture.h"
#include "iff_reader.h"
#include "model/app.h"
#include "store/state.h"

namespace {

constexpr int32_t kRate = 22050;

Bytes ramp(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 7 + i / 256);
    return b;
}

// Each byte as the signed value the IFF formats store.
Bytes signedbytes(const Bytes& b) {
    Bytes s(b);
    for (uint8_t& v : s) v ^= 0x80;
    return s;
}

class LoopFilesTest : public FilesTest {
protected:
    int withloop(const Bytes& b, int32_t first, int32_t last, int32_t rate = kRate) {
        int s = withbytes(b);
        SampleHeader& h = store.SampleTable[s].Header;
        h.setRate(rate);
        h.setLoopStart(first);
        h.setLoopEnd(last);
        h.setLoopSet(last >= first);
        return s;
    }
    // Saves s as name; the result.
    Saved saveas(int s, const std::string& name) {
        smpsetfile(s, path(name));
        return savesample(s);
    }
    // Loads file as name: it must give these bytes at kRate with the loop first..last (none
    // where last lies below first). The sample goes again after.
    void expectloads(const std::string& name, const iff::Bytes& file, const Bytes& bytes, int32_t first, int32_t last) {
        put(name, file);
        auto [loaded, s] = loadsample(path(name).c_str());
        ASSERT_EQ(loaded, Load::Loaded);
        EXPECT_EQ(bytesof(s), bytes);
        const SampleHeader& h = store.SampleTable[s].Header;
        EXPECT_EQ(h.Rate(), kRate);
        EXPECT_EQ(h.LoopSet(), last >= first);
        if (last >= first) {
            EXPECT_EQ(h.LoopStart(), first);
            EXPECT_EQ(h.LoopEnd(), last);
        }
        smpremove(s);
    }
};

// The AIFF's markers by id.
std::map<uint32_t, uint32_t> markers(const iff::Chunk& mark) {
    std::map<uint32_t, uint32_t> at;
    size_t p = 2;
    for (uint32_t n = iff::be16(mark.data, 0); n > 0; --n) {
        uint32_t id = iff::be16(mark.data, p), position = iff::be32(mark.data, p + 2);
        size_t name = mark.data.at(p + 6);
        at[id] = position;
        p += 6 + 1 + name + (name % 2 == 0);  // the count byte and the text, padded to even
    }
    EXPECT_EQ(p, mark.data.size());
    return at;
}

TEST_F(LoopFilesTest, AiffAndSvxHoldTheLoopAsTheirDocumentsSay) {
    struct Case {
        const char* name;
        size_t size;
        int32_t first, last;
    } cases[] = {
        {"loop.aiff", 1001, 100, 899},  // an odd length: SSND's pad byte before the new chunks
        {"WHOLE.AIF", 1000, 0, 999},   {"loop.8svx", 1001, 100, 899},  // the part after the loop stays in the body
        {"whole.svx", 1000, 0, 999},   {"loop.iff", 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = ramp(c.size);
        int s = withloop(bytes, c.first, c.last);
        ASSERT_EQ(saveas(s, c.name), Saved::Written);
        smpremove(s);
        iff::Form form = iff::read(contents(c.name));
        if (form.type == "AIFF") {
            const iff::Chunk *comm = form.find("COMM"), *ssnd = form.find("SSND");
            const iff::Chunk *mark = form.find("MARK"), *inst = form.find("INST");
            ASSERT_TRUE(comm && ssnd && mark && inst);
            EXPECT_EQ(iff::be16(comm->data, 0), 1u);
            EXPECT_EQ(iff::be32(comm->data, 2), c.size);
            EXPECT_EQ(iff::be16(comm->data, 6), 8u);
            EXPECT_EQ(iff::extended(comm->data, 8), kRate);
            EXPECT_EQ(Bytes(ssnd->data.begin() + 8, ssnd->data.end()), signedbytes(bytes));
            // Markers lie between frames: before the loop's first byte and after its last.
            std::map<uint32_t, uint32_t> at = markers(*mark);
            ASSERT_EQ(inst->data.size(), 20u);
            EXPECT_EQ(iff::be16(inst->data, 8), 1u) << "the sustain loop plays forward";
            EXPECT_EQ(at.at(iff::be16(inst->data, 10)), uint32_t(c.first));
            EXPECT_EQ(at.at(iff::be16(inst->data, 12)), uint32_t(c.last + 1));
            EXPECT_EQ(iff::be16(inst->data, 14), 0u) << "no release loop";
        } else {
            ASSERT_EQ(form.type, "8SVX");
            const iff::Chunk *vhdr = form.find("VHDR"), *body = form.find("BODY");
            ASSERT_TRUE(vhdr && body);
            ASSERT_EQ(vhdr->data.size(), 20u);
            EXPECT_EQ(iff::be32(vhdr->data, 0), uint32_t(c.first)) << "oneShotHiSamples";
            EXPECT_EQ(iff::be32(vhdr->data, 4), uint32_t(c.last - c.first + 1)) << "repeatHiSamples";
            EXPECT_EQ(iff::be16(vhdr->data, 12), uint32_t(kRate)) << "samplesPerSec";
            EXPECT_EQ(vhdr->data[14], 1) << "ctOctave";
            EXPECT_EQ(vhdr->data[15], 0) << "sCompression";
            EXPECT_EQ(iff::be32(vhdr->data, 16), 0x10000u) << "volume: unity";
            EXPECT_EQ(body->data, signedbytes(bytes));
        }
        auto [loaded, back] = loadsample(path(c.name).c_str());
        ASSERT_EQ(loaded, Load::Loaded);
        const SampleHeader& h = store.SampleTable[back].Header;
        EXPECT_TRUE(h.LoopSet());
        EXPECT_EQ(h.LoopStart(), c.first);
        EXPECT_EQ(h.LoopEnd(), c.last);
        EXPECT_EQ(h.Rate(), kRate);
        EXPECT_EQ(bytesof(back), bytes);
        smpremove(back);
    }
}

TEST_F(LoopFilesTest, NoLoopSwitchOrAnAreaWritesNoLoop) {
    for (const char* name : {"plain.aiff", "plain.8svx"}) {
        SCOPED_TRACE(name);
        int s = withloop(ramp(501), 10, 20);
        store.SampleTable[s].Header.setLoopSet(false);
        ASSERT_EQ(saveas(s, name), Saved::Written);
        store.SampleTable[s].Header.setLoopSet(true);
        store.SampleTable[s].AreaStart = 0;
        store.SampleTable[s].AreaEnd = 299;
        const std::string area = std::string("area.") + (name + 6);
        ASSERT_EQ(savearea(s, path(area).c_str()), Saved::Written);
        smpremove(s);
        for (const std::string& file : {std::string(name), area}) {
            SCOPED_TRACE(file);
            iff::Form form = iff::read(contents(file));
            EXPECT_FALSE(form.find("MARK") || form.find("INST"));
            if (const iff::Chunk* vhdr = form.find("VHDR")) {
                EXPECT_EQ(iff::be32(vhdr->data, 0), file == name ? 501u : 300u) << "all of it one-shot";
                EXPECT_EQ(iff::be32(vhdr->data, 4), 0u);
                EXPECT_EQ(iff::be32(vhdr->data, 16), 0x10000u);
            }
            auto [loaded, back] = loadsample(path(file).c_str());
            ASSERT_EQ(loaded, Load::Loaded);
            EXPECT_FALSE(store.SampleTable[back].Header.LoopSet());
            smpremove(back);
        }
    }
}

// Files as other programs write them, built from the documents.
iff::Bytes comm(uint32_t frames) {
    iff::Bytes b;
    iff::put16(b, 1);
    iff::put32(b, frames);
    iff::put16(b, 8);
    iff::put16(b, 16383 + 14);  // 22050 Hz: 2^14 times 22050 / 16384
    iff::put32(b, uint32_t(kRate) << 17);
    iff::put32(b, 0);
    return iff::chunk("COMM", b);
}
iff::Bytes ssnd(const Bytes& bytes) {
    iff::Bytes b(8, 0);  // offset and block size
    const Bytes data = signedbytes(bytes);
    b.insert(b.end(), data.begin(), data.end());
    return iff::chunk("SSND", b);
}
iff::Bytes mark(uint32_t start, uint32_t end) {
    iff::Bytes b;
    iff::put16(b, 2);
    iff::put16(b, 7), iff::put32(b, start), b.push_back(3), b.insert(b.end(), {'b', 'e', 'g'});
    iff::put16(b, 9), iff::put32(b, end), b.push_back(0), b.push_back(0);
    return iff::chunk("MARK", b);
}
iff::Bytes inst(uint16_t mode) {
    iff::Bytes b{60, 0, 0, 127, 1, 127, 0, 0};
    for (uint16_t v : {mode, uint16_t(7), uint16_t(9), uint16_t(0), uint16_t(0), uint16_t(0)}) iff::put16(b, v);
    return iff::chunk("INST", b);
}
iff::Bytes vhdr(uint32_t oneshot, uint32_t repeat, uint32_t rate = kRate, uint8_t octaves = 1) {
    iff::Bytes b;
    iff::put32(b, oneshot), iff::put32(b, repeat), iff::put32(b, 0);
    iff::put16(b, rate);
    b.push_back(octaves), b.push_back(0);
    iff::put32(b, 0x10000);
    return iff::chunk("VHDR", b);
}

TEST_F(LoopFilesTest, LoopsOfFilesWrittenElsewhere) {
    const Bytes bytes = ramp(1001);
    const iff::Bytes sound = ssnd(bytes);
    const iff::Bytes body = iff::chunk("BODY", signedbytes(bytes)), name = iff::chunk("NAME", {'o', 'd', 'd'});
    struct Case {
        const char* name;
        iff::Bytes file;
        bool loop;
    } cases[] = {
        {"before.aiff", iff::form("AIFF", {comm(1001), mark(100, 900), inst(1), sound}), true},
        {"after.aiff", iff::form("AIFF", {comm(1001), sound, inst(1), mark(100, 900)}), true},
        {"backforth.aif", iff::form("AIFF", {comm(1001), mark(100, 900), inst(2), sound}), true},
        {"nolooping.aiff", iff::form("AIFF", {comm(1001), mark(100, 900), inst(0), sound}), false},
        {"looped.8svx", iff::form("8SVX", {vhdr(100, 800), name, body}), true},
        {"oneshot.8svx", iff::form("8SVX", {vhdr(1001, 0), body}), false},
        {"past.8svx", iff::form("8SVX", {vhdr(900, 200), body}), false},  // beyond the body
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.name, c.file);
        auto [loaded, s] = loadsample(path(c.name).c_str());
        ASSERT_EQ(loaded, Load::Loaded);
        const SampleHeader& h = store.SampleTable[s].Header;
        EXPECT_EQ(bytesof(s), bytes);
        EXPECT_EQ(h.Rate(), kRate);
        EXPECT_EQ(h.LoopSet(), c.loop);
        if (c.loop) {
            EXPECT_EQ(h.LoopStart(), 100);
            EXPECT_EQ(h.LoopEnd(), 899);
        }
        smpremove(s);
    }
}

// A stereo 8SVX (CHAN 6) holds its left channel's frames and then its right's: both mixed to
// one, as the channels of any sound file are, with VHDR's loop over the mixed frames; a left or
// right channel alone (CHAN 2 or 4) is the whole body.
TEST_F(LoopFilesTest, AStereoSvxMixesItsTwoHalves) {
    const Bytes left = ramp(1001);
    Bytes right(left.size()), mixed;  // right: the file's signed bytes
    for (size_t i = 0; i < right.size(); ++i) right[i] = uint8_t(i * 13);
    for (size_t i = 0; i < left.size(); ++i) {
        const int sum = int8_t(left[i] ^ 0x80) + int8_t(right[i]);
        mixed.push_back(uint8_t((sum >= 0 ? (sum + 1) / 2 : -((1 - sum) / 2)) + 128));  // halves away from 0
    }
    Bytes body = signedbytes(left);
    body.insert(body.end(), right.begin(), right.end());
    auto chan = [](uint8_t c) { return iff::chunk("CHAN", {0, 0, 0, c}); };
    const iff::Bytes stereo = iff::form("8SVX", {vhdr(100, 800), chan(6), iff::chunk("BODY", body)});
    struct Case {
        const char* name;
        iff::Bytes file;
        Bytes loaded;
    } cases[] = {
        {"stereo.8svx", stereo, mixed},
        // Cut short: the right half starts where the chunk's length puts it, and lacks a frame.
        {"cut.8svx", iff::Bytes(stereo.begin(), stereo.end() - 1), Bytes(mixed.begin(), mixed.end() - 1)},
        {"left.8svx", iff::form("8SVX", {vhdr(100, 800), chan(2), iff::chunk("BODY", body)}), signedbytes(body)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectloads(c.name, c.file, c.loaded, 100, 899);
    }
}

// An instrument of several octaves holds each twice as long as the one before, the highest
// first: the sample is that one, at the file's rate, with the header's loop; the rest of the
// body is left out. Stereo, each channel's half holds its octaves.
TEST_F(LoopFilesTest, ASvxOfSeveralOctavesLoadsItsHighest) {
    constexpr uint32_t kOneShot = 100, kRepeat = 200, kHighest = kOneShot + kRepeat;
    const Bytes highest = ramp(kHighest);
    Bytes octaves = signedbytes(highest);  // the lower two: louder, so that any of them shows
    for (uint32_t n : {2 * kHighest, 4 * kHighest}) octaves.insert(octaves.end(), n, 0x7F);
    Bytes stereo = octaves;
    stereo.insert(stereo.end(), octaves.begin(), octaves.end());
    auto svx = [](std::vector<iff::Bytes> chunks) { return iff::form("8SVX", std::move(chunks)); };
    const iff::Bytes body = iff::chunk("BODY", octaves), head = vhdr(kOneShot, kRepeat, kRate, 3);
    struct Case {
        const char* name;
        iff::Bytes file;
        Bytes loaded;
        bool loop;
    } cases[] = {
        {"three.8svx", svx({head, body}), highest, true},
        {"stereo.8svx", svx({head, iff::chunk("CHAN", {0, 0, 0, 6}), iff::chunk("BODY", stereo)}), highest, true},
        // Shorter than its highest octave: what it holds.
        {"cut.8svx", svx({head, iff::chunk("BODY", Bytes(octaves.begin(), octaves.begin() + 150))}),
         Bytes(highest.begin(), highest.begin() + 150), false},
        // No parts to measure the octaves by: the whole body, as one octave.
        {"noparts.8svx", svx({vhdr(0, 0, kRate, 3), body}), signedbytes(octaves), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectloads(c.name, c.file, c.loaded, c.loop ? int32_t(kOneShot) : 0, c.loop ? int32_t(kHighest - 1) : -1);
    }
}

TEST_F(LoopFilesTest, MalformedSvxLoadsWhatItHolds) {
    iff::Bytes cut = iff::form("8SVX", {vhdr(4, 4), iff::chunk("BODY", Bytes(10, 0x81))});
    cut[12 + 28 + 4] = 0x7F;  // BODY's length far past the file's end
    iff::Bytes tiny;
    for (int i = 0; i < 5000; ++i) tiny.insert(tiny.end(), {'J', 'U', 'N', 'K', 0, 0, 0, 0});
    iff::Bytes many = iff::form("8SVX", {vhdr(0, 0), tiny, iff::chunk("BODY", Bytes(10, 0x81))});
    iff::Bytes shortvhdr = iff::form("8SVX", {iff::chunk("VHDR", Bytes(4, 0)), iff::chunk("BODY", Bytes(10, 0x81))});
    struct Case {
        const char* name;
        iff::Bytes file;
        Bytes loaded;  // empty: only that it loads
        bool loop;
    } cases[] = {
        {"cut.8svx", cut, Bytes(10, 1), true},  // what the file holds of the body, and its loop
        {"many.8svx", many, {}, false},
        {"shortvhdr.8svx", shortvhdr, {}, false},
        {"empty.8svx", iff::form("8SVX", {}), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.name, c.file);
        auto [loaded, s] = loadsample(path(c.name).c_str());
        ASSERT_EQ(loaded, Load::Loaded);
        if (!c.loaded.empty()) {
            EXPECT_EQ(bytesof(s), c.loaded);
        }
        EXPECT_EQ(store.SampleTable[s].Header.LoopSet(), c.loop);
        smpremove(s);
    }
}

TEST_F(LoopFilesTest, SaveRefusesARateItsFormatCannotHold) {
    const std::string svx = "Not saved: 8SVX holds rates of 1 to 65535 Hz, not ";
    const std::string aiff = "Not saved: AIFF holds rates of 1 to 1073741823 Hz, not ";
    const std::string flac =
        "Not saved: FLAC holds rates of 1 to 65535 Hz\nand multiples of 10 Hz up to 655350 Hz, not ";
    struct Case {
        const char* name;
        int32_t rate;
        std::string refusal;  // empty: saved, and loaded back at its rate
    } cases[] = {
        {"a.8svx", 80000, svx + "80000 Hz.\n"},
        {"b.8svx", 65536, svx + "65536 Hz.\n"},
        {"c.svx", -5, svx + "-5 Hz.\n"},
        {"d.8svx", 65535, ""},
        {"e.aiff", INT32_MAX, aiff + "2147483647 Hz.\n"},
        {"f.aif", 1 << 30, aiff + "1073741824 Hz.\n"},
        {"g.aiff", (1 << 30) - 1, ""},
        {"h.flac", 65537, flac + "65537 Hz.\n"},
        {"i.flac", 655360, flac + "655360 Hz.\n"},
        {"j.flac", 96000, ""},
        {"k.flac", 655350, ""},
        {"l.wav", 0, "Not saved: WAV holds rates of 1 to 2147483647 Hz, not 0 Hz.\n"},
        {"m.wav", 192000, ""},
        {"n.au", INT32_MAX, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int s = withloop(ramp(300), 0, -1, c.rate);
        Saved result = Saved::Written;
        EXPECT_EQ(messages([&] { result = saveas(s, c.name); }), c.refusal);
        smpremove(s);
        if (!c.refusal.empty()) {
            EXPECT_EQ(result, Saved::NotWritten);
            EXPECT_TRUE(contents(c.name).empty()) << "no file";
            continue;
        }
        EXPECT_EQ(result, Saved::Written);
        auto [loaded, back] = loadsample(path(c.name).c_str());
        ASSERT_EQ(loaded, Load::Loaded);
        EXPECT_EQ(store.SampleTable[back].Header.Rate(), c.rate);
        smpremove(back);
    }
}

TEST_F(LoopFilesTest, ARefusedRateAsksNothingAndKeepsTheOldFile) {
    put("old.8svx", {1, 2, 3});
    int s = withloop(ramp(300), 0, 99, 80000);
    store.SampleTable[s].AreaStart = 0;
    store.SampleTable[s].AreaEnd = 9;
    EXPECT_EQ(messages([&] { EXPECT_EQ(saveas(s, "old.8svx"), Saved::NotWritten); }),
              "Not saved: 8SVX holds rates of 1 to 65535 Hz, not 80000 Hz.\n");
    EXPECT_EQ(messages([&] { EXPECT_EQ(savearea(s, path("old.8svx").c_str()), Saved::NotWritten); }),
              "Not saved: 8SVX holds rates of 1 to 65535 Hz, not 80000 Hz.\n");
    EXPECT_EQ(contents("old.8svx"), (Bytes{1, 2, 3}));
}

TEST_F(LoopFilesTest, ARateReadOutsideWhatFilesHoldBecomesTheNearest) {
    struct Case {
        int32_t rate, loaded;
    } cases[] = {
        {INT32_MIN, 1}, {-1, 1}, {0, 1}, {1, 1}, {96000, 96000}, {192000, 192000}, {INT32_MAX, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        put("rate.smp", join(header(5, 0, c.rate), Bytes(10, 128)));
        LoadResult loaded;
        std::string said = messages([&] { loaded = loadsample(path("rate.smp").c_str()); });
        ASSERT_EQ(loaded.outcome, Load::Loaded);
        int s = loaded.sample;
        EXPECT_EQ(store.SampleTable[s].Header.Rate(), c.loaded);
        EXPECT_EQ(said, c.loaded == c.rate ? ""
                                           : path("rate.smp") + " gives a rate of " + std::to_string(c.rate) +
                                                 " Hz:\nloaded at 1 Hz.\n");
        smpremove(s);
    }
    // A sound file's too: libsndfile refuses an 8SVX of 0 Hz, which its chunks still give.
    put("zero.8svx", iff::form("8SVX", {vhdr(10, 0, 0), iff::chunk("BODY", Bytes(10, 0))}));
    LoadResult loaded;
    EXPECT_EQ(messages([&] { loaded = loadsample(path("zero.8svx").c_str()); }),
              path("zero.8svx") + " gives a rate of 0 Hz:\nloaded at 1 Hz.\n");
    ASSERT_EQ(loaded.outcome, Load::Loaded);
    int s = loaded.sample;
    EXPECT_EQ(store.SampleTable[s].Header.Rate(), 1);
    EXPECT_EQ(bytesof(s), Bytes(10, 128));
}

TEST_F(LoopFilesTest, TheOverwriteQuestionSaysWhereTheLoopIsLost) {
    struct Case {
        const char* name;
        bool loop;
        const char* asked;
    } cases[] = {
        {"x.flac", true, "(x.flac will be written as 8-bit FLAC.)\nThe loop is not kept: FLAC has no place for one.\n"},
        {"x.au", true, "(x.au will be written as 8-bit AU.)\nThe loop is not kept: AU has no place for one.\n"},
        {"x.flac", false, "(x.flac will be written as 8-bit FLAC.)\n"},
        {"x.aiff", true, "(x.aiff will be written as 8-bit AIFF.)\n"},
        {"x.8svx", true, "(x.8svx will be written as 8-bit 8SVX.)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.name, {1, 2, 3});
        int s = withloop(ramp(300), c.loop ? 10 : 0, c.loop ? 20 : -1);
        EXPECT_EQ(messages([&] { EXPECT_EQ(saveas(s, c.name), Saved::NotWritten); }),
                  std::string("Overwrite existing file?\n") + c.asked);  // answered no
        smpremove(s);
    }
}

}  // namespace
