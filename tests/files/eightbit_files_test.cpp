// 8-bit mono sound files made byte by byte as their formats' documents give them (WAV's RIFF
// chunks, AIFF's and 8SVX's FORM, AU's header, headerless .s8), loaded into samples in memory
// and on the swap file: every byte of the data and no byte past its chunk, with the chunk odd,
// followed by others, or cut short by the file's end.
#include <string>
#include <vector>

#include "files/transfer.h"
#include "files_fixture.h"
#include "iff_reader.h"
#include "pc/xms.h"
#include "store/state.h"

namespace {

constexpr uint32_t kRate = 11025;

void le(Bytes& b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void id(Bytes& b, const char* four) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(four[i]));
}

// The bytes as the signed values the IFF formats and AU store.
Bytes signedbytes(Bytes b) {
    for (uint8_t& v : b) v ^= 0x80;
    return b;
}

// A chunk of the file's data and what follows it: said is the data's length its chunk gives
// (more than the data when the file is cut short).
struct Data {
    Bytes bytes;
    uint32_t said = 0;
    bool more = false;  // another chunk after the data's
};

// A RIFF chunk: little-endian length, a pad byte after odd data.
Bytes riffchunk(const char* four, const Bytes& data, uint32_t said) {
    Bytes b;
    id(b, four);
    le(b, said, 4);
    b.insert(b.end(), data.begin(), data.end());
    if (data.size() % 2 && said == data.size()) b.push_back(0);
    return b;
}

Bytes wav(const Data& d) {
    Bytes fmt;
    le(fmt, 1, 2), le(fmt, 1, 2), le(fmt, kRate, 4), le(fmt, kRate, 4), le(fmt, 1, 2), le(fmt, 8, 2);
    Bytes body;
    id(body, "WAVE");
    for (const Bytes& c : {riffchunk("fmt ", fmt, 16), riffchunk("data", d.bytes, d.said)})
        body.insert(body.end(), c.begin(), c.end());
    if (d.more) {
        const Bytes list = riffchunk("LIST", {'I', 'N', 'F', 'O', 'x', 'y'}, 6);
        body.insert(body.end(), list.begin(), list.end());
    }
    Bytes b;
    id(b, "RIFF");
    le(b, uint32_t(body.size()), 4);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// An IFF chunk whose length says said: the file then ends inside it.
iff::Bytes cutchunk(const char* four, const Bytes& data, uint32_t said) {
    iff::Bytes b = iff::chunk(four, data);
    if (said == data.size()) return b;
    b.resize(8 + data.size());
    for (int i = 0; i < 4; ++i) b[size_t(4 + i)] = uint8_t(said >> (24 - 8 * i));
    return b;
}
const iff::Bytes kAnno = iff::chunk("ANNO", {'n', 'o', 't', 'e', 's'});

// A FORM of the chunks; one cut short makes the FORM's length reach as far as its own says.
iff::Bytes form(const char* type, std::vector<iff::Bytes> chunks, const Data& d) {
    if (d.more && d.said == d.bytes.size()) chunks.push_back(kAnno);
    iff::Bytes b = iff::form(type, chunks);
    const uint32_t length = uint32_t(b.size() - 8 + (d.said - d.bytes.size()));
    for (int i = 0; i < 4; ++i) b[size_t(4 + i)] = uint8_t(length >> (24 - 8 * i));
    return b;
}

Bytes aiff(const Data& d) {
    iff::Bytes comm;
    iff::put16(comm, 1);
    iff::put32(comm, d.said);
    iff::put16(comm, 8);
    iff::put16(comm, 16383 + 13);  // 11025 Hz: 2^13 times 11025 / 8192
    iff::put32(comm, kRate << 18);
    iff::put32(comm, 0);
    Bytes ssnd(8, 0);  // offset and block size
    const Bytes data = signedbytes(d.bytes);
    ssnd.insert(ssnd.end(), data.begin(), data.end());
    return form("AIFF", {iff::chunk("COMM", comm), cutchunk("SSND", ssnd, d.said + 8)}, d);
}

Bytes svx(const Data& d) {
    iff::Bytes vhdr;
    iff::put32(vhdr, d.said), iff::put32(vhdr, 0), iff::put32(vhdr, 0);
    iff::put16(vhdr, kRate);
    vhdr.push_back(1), vhdr.push_back(0);
    iff::put32(vhdr, 0x10000);
    return form("8SVX", {iff::chunk("VHDR", vhdr), cutchunk("BODY", signedbytes(d.bytes), d.said)}, d);
}

// AU: a big-endian header of six words, 8-bit linear (signed) data after it.
Bytes au(const Data& d) {
    iff::Bytes b{'.', 's', 'n', 'd'};
    for (uint32_t v : {24u, d.said, 2u, kRate, 1u}) iff::put32(b, v);
    const Bytes data = signedbytes(d.bytes);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

Bytes s8(const Data& d) { return signedbytes(d.bytes); }

// Every byte value, then a run long enough to cross the store's steps.
Bytes everybyte(size_t n) {
    Bytes b(n);
    uint32_t x = 777;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = i < 256 ? uint8_t(255 - i) : uint8_t(x >> 24);
    }
    return b;
}

using EightBitFilesTest = FilesTest;

TEST_F(EightBitFilesTest, EveryFormatLoadsItsDataByteForByteAndNoFurther) {
    struct Format {
        const char* ending;
        Bytes (*make)(const Data&);
        bool chunks;    // data can be followed by other chunks
        uint32_t rate;  // what the sample gets (.s8 has none: the rate of files without one)
    } formats[] = {
        {"wav", wav, true, kRate}, {"aiff", aiff, true, kRate}, {"8svx", svx, true, kRate},
        {"au", au, false, kRate},  {"s8", s8, false, 13000},
    };
    const size_t longest = size_t(kTransferBytes + kChunkBytes + 77);
    const Bytes bytes = everybyte(longest);
    struct Case {
        const char* name;
        size_t length;
        bool more;
        size_t cut;  // bytes of the data the file lacks
    } cases[] = {
        {"long", longest, false, 0}, {"even", 2 * kChunkBytes, false, 0}, {"odd", 1001, false, 0},
        {"followed", 1001, true, 0}, {"cut", 1001, false, 300},           {"one", 1, true, 0},
    };
    for (long long memory : {4ll * kTransferBytes, 0ll}) {
        vmdone();
        for (int k = 0; k < kSlots; ++k) store.SampleTable[k] = SampleSlot{};
        pc::xms_set_free_bytes(memory);
        start();
        ASSERT_TRUE(smpclip());
        for (const Format& f : formats) {
            for (const Case& c : cases) {
                if (c.more && !f.chunks) continue;
                const std::string name = std::string(c.name) + "." + f.ending;
                SCOPED_TRACE(name + (memory ? " in memory" : " on the swap file"));
                const Data d{Bytes(bytes.begin(), bytes.begin() + long(c.length - c.cut)), uint32_t(c.length), c.more};
                put(name, f.make(d));
                LoadResult result;
                const std::string said = messages([&] { result = loadandreport(path(name).c_str()); });
                ASSERT_EQ(result.outcome, Load::Loaded);
                EXPECT_EQ(said, "");
                EXPECT_EQ(bytesof(result.sample), d.bytes);
                EXPECT_EQ(store.SampleTable[result.sample].Header.Rate(), f.rate);
                EXPECT_EQ(store.ChunkTable[size_t(store.SampleTable[result.sample].Chunks.back())].Where,
                          memory ? kWhereMemory : kWhereSwap);
                smpremove(result.sample);
            }
        }
    }
}

}  // namespace
