#pragma once
// The packed code one sample at a time, as its rule reads: 4-bit codes, low nibble first, each
// adding a step to a running value that starts at 128, wraps in 16 bits and is never clamped,
// while the samples it gives are; the encoder takes the smallest step that reaches the byte (or
// the largest). What the block coder of the program must give, byte for byte.
#include <cstdint>
#include <vector>

namespace packedmodel {

using Bytes = std::vector<uint8_t>;

constexpr int16_t kStart = 128;
constexpr int16_t kSteps[16] = {0, 1, 2, 4, 8, 14, 24, 45, 0, -1, -2, -4, -8, -14, -24, -45};

inline uint8_t decode(int16_t& running, uint8_t code) {
    running = int16_t(running + kSteps[code & 15]);
    return uint8_t(running < 0 ? 0 : running > 255 ? 255 : running);
}

inline uint8_t encode(int16_t& running, uint8_t b) {
    const int d = int(b) - running, m = d < 0 ? -d : d;
    uint8_t k = 0;
    while (k < 7 && kSteps[k] < m) ++k;
    const uint8_t code = uint8_t(k + (d < 0 ? 8 : 0));
    decode(running, code);
    return code;
}

// The data bytes of a packed file of these samples: a last odd sample's code is not kept.
inline Bytes packed(const Bytes& samples) {
    Bytes out;
    int16_t running = kStart;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        const uint8_t low = encode(running, samples[i]);
        out.push_back(uint8_t(low | encode(running, samples[i + 1]) << 4));
    }
    return out;
}

// The samples of a packed file's data bytes.
inline Bytes unpacked(const Bytes& data) {
    Bytes out;
    int16_t running = kStart;
    for (uint8_t c : data) {
        out.push_back(decode(running, c & 15));
        out.push_back(decode(running, uint8_t(c >> 4)));
    }
    return out;
}

}  // namespace packedmodel
