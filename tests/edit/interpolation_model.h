#pragma once
// Plain models of the two interpolations: they read src as it was when the pass began and
// write dst, byte by byte, with the prev rules of the chunk edges.
#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline uint8_t interpolated(int prev, int x, uint32_t f) {
    return uint8_t((uint32_t(prev) * (65535 - f) + uint32_t(x) * f) >> 16);
}

// The step for p / q: 4 x ((p x 16384) div q), integer part and fraction.
struct ModelStep {
    int32_t integer;
    uint32_t fraction;
    static ModelStep ratio(int64_t p, int64_t q) {
        int64_t t = 4 * ((p * 16384) / q);
        return {int32_t(t / 65536), uint32_t(t % 65536)};
    }
};

// src needs a few bytes past lastA (the silence past the sample's end).
inline void forwardmodel(const Bytes& src, Bytes& dst, int32_t last_a, int32_t last_b, ModelStep s, bool averaging) {
    uint32_t f = 0;
    int prev = 128;
    for (int32_t pa = 0, pb = 0; pa <= last_a && pb <= last_b; ++pb) {
        int v = interpolated(prev, src[size_t(pa)], f);
        dst[size_t(pb)] = uint8_t(averaging ? (v + dst[size_t(pb)]) / 2 : v);
        f += s.fraction;
        if (f >= 65536) ++pa, f -= 65536;
        pa += s.integer;
        prev = src[size_t(pa - 1)];
    }
}

// The backward walk in runs: each run sees the chunk that holds A's position when it begins
// and ends when A or B leaves its chunk; prev is the byte above A's, or A's own when A is the
// last byte of the run's chunk.
inline void backwardmodel(const Bytes& src, Bytes& dst, int32_t first_a, int32_t first_b, uint32_t fraction) {
    constexpr int32_t kChunk = 16384;
    uint32_t f = 0;
    int prev = 128;
    int32_t pa = first_a, pb = first_b;
    while (pa >= 0 && pb >= 0) {
        int32_t low_a = pa / kChunk * kChunk, high_a = low_a + kChunk - 1, low_b = pb / kChunk * kChunk;
        while (pa >= low_a && pb >= low_b) {
            dst[size_t(pb--)] = interpolated(prev, src[size_t(pa)], f);
            f += fraction;
            if (f >= 65536) --pa, f -= 65536;
            prev = pa == high_a ? src[size_t(pa)] : src[size_t(pa + 1)];
        }
    }
}
