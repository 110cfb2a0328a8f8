#pragma once
// A reader of IFF files (AIFF, 8SVX) written from the formats' documents alone, to check what the
// program writes without reading it back through the program: the FORM and its chunks, each
// length big-endian, a pad byte after an odd-length chunk; and a writer of such files for the
// fixtures that stand in for other programs' files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace iff {

using Bytes = std::vector<uint8_t>;

inline uint32_t be16(const Bytes& b, size_t at) { return uint32_t(b.at(at)) << 8 | b.at(at + 1); }
inline uint32_t be32(const Bytes& b, size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }

// An 80-bit extended float (AIFF's COMM rate): sign, 15-bit exponent, 64-bit mantissa.
inline double extended(const Bytes& b, size_t at) {
    int exponent = int(be16(b, at) & 0x7FFF) - 16383;
    double mantissa = double(uint64_t(be32(b, at + 2)) << 32 | be32(b, at + 6));
    return std::ldexp(mantissa, exponent - 63) * ((b.at(at) & 0x80) ? -1 : 1);
}

struct Chunk {
    std::string id;
    Bytes data;
};

struct Form {
    std::string type;  // "AIFF", "8SVX"
    std::vector<Chunk> chunks;
    const Chunk* find(const std::string& id) const {
        for (const Chunk& c : chunks)
            if (c.id == id) return &c;
        return nullptr;
    }
};

// The file's FORM; a failure for anything the documents do not allow: a FORM length other than
// the file's, a chunk past the FORM's end, a missing or nonzero pad byte.
inline Form read(const Bytes& file) {
    Form form;
    EXPECT_GE(file.size(), 12u);
    if (file.size() < 12) return form;
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "FORM");
    EXPECT_EQ(be32(file, 4), file.size() - 8) << "the FORM's length is the rest of the file";
    form.type.assign(file.begin() + 8, file.begin() + 12);
    size_t at = 12;
    while (at + 8 <= file.size()) {
        Chunk c{std::string(file.begin() + long(at), file.begin() + long(at) + 4), {}};
        size_t size = be32(file, at + 4);
        EXPECT_LE(at + 8 + size, file.size()) << c.id << " reaches past the FORM";
        if (at + 8 + size > file.size()) break;
        c.data.assign(file.begin() + long(at) + 8, file.begin() + long(at + 8 + size));
        at += 8 + size;
        if (size % 2) {
            EXPECT_LT(at, file.size()) << c.id << " has an odd length and no pad byte";
            if (at < file.size()) {
                EXPECT_EQ(file[at], 0) << c.id << "'s pad byte";
            }
            ++at;
        }
        form.chunks.push_back(c);
    }
    EXPECT_EQ(at, file.size()) << "bytes after the last chunk";
    return form;
}

inline void put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
inline void put32(Bytes& b, uint32_t v) {
    put16(b, v >> 16);
    put16(b, v & 0xFFFF);
}

inline Bytes chunk(const std::string& id, const Bytes& data) {
    Bytes b(id.begin(), id.end());
    put32(b, uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    if (data.size() % 2) b.push_back(0);
    return b;
}

inline Bytes form(const std::string& type, const std::vector<Bytes>& chunks) {
    Bytes body(type.begin(), type.end());
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b{'F', 'O', 'R', 'M'};
    put32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

}  // namespace iff
