#pragma once
// Where the fields of the 80-byte sample file header lie, and the buffer for packed data.
#include <cstdint>

constexpr int kHeaderMarkAt = 0, kHeaderNameAt = 1, kHeaderNameBytes = 12, kHeaderLengthAt = 14, kHeaderSamplesAt = 16,
              kHeaderPackingAt = 29, kHeaderLoopFlagsAt = 31, kHeaderMagicAt = 76;
constexpr uint8_t kHeaderMark = 1;
constexpr uint16_t kHeaderParagraphs = 5;  // the header length the writers give, in 16-byte units
constexpr uint8_t kPlain = 0, kPacked = 2;
constexpr char kHeaderMagic[4] = {'S', 'C', 'R', 'S'};

// Packed data moves through an 8200-byte buffer, 8192 file bytes at a time.
constexpr uint16_t kPackBufferBytes = 8200;
constexpr uint16_t kPackBlockBytes = 8192;
constexpr int kPackBlockCodes = 2 * kPackBlockBytes;

// The packed-data buffer, taken from conventional memory for one call; data() is null when
// DOS has no block to give.
class PackBuffer {
public:
    PackBuffer();
    ~PackBuffer();
    PackBuffer(const PackBuffer&) = delete;
    PackBuffer& operator=(const PackBuffer&) = delete;
    uint8_t* data() const { return data_; }

private:
    uint16_t segment_ = 0;
    uint8_t* data_ = nullptr;
};
