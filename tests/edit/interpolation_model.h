#pragma once
// Plain models of the two interpolations: they read src as it was when the pass began and
// write dst, byte by byte. Output byte n lies n steps into the source, between the byte at or
// below that point and the one above it.
#include <cstdint>
#include <string>
#include <vector>

#include "edit/interpolation.h"

using Bytes = std::vector<uint8_t>;

inline uint8_t interpolated(int prev, int x, uint32_t f) {
    return uint8_t((uint32_t(prev) * (65536 - f) + uint32_t(x) * f) >> 16);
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
    for (int32_t pa = 0, pb = 0; pa + 1 <= last_a && pb <= last_b; ++pb) {
        int v = interpolated(src[size_t(pa)], src[size_t(pa + 1)], f);
        dst[size_t(pb)] = uint8_t(averaging ? (v + dst[size_t(pb)]) / 2 : v);
        f += s.fraction;
        pa += s.integer + int32_t(f >> 16);
        f &= 65535;
    }
}

// Downwards from the source's last byte first_a, which also stands in for the one above it.
inline void backwardmodel(const Bytes& src, Bytes& dst, int32_t first_a, int32_t first_b, uint32_t fraction) {
    uint32_t f = 0;
    int prev = src[size_t(first_a)];
    for (int32_t pa = first_a, pb = first_b; pa >= 0 && pb >= 0;) {
        dst[size_t(pb--)] = interpolated(prev, src[size_t(pa)], f);
        f += fraction;
        if (f >= 65536) f -= 65536, prev = src[size_t(pa--)];
    }
}

// The code the walks' blocks run, as test names say it.
inline std::string blockcodename(BlockCode c) {
    return c == BlockCode::Plain ? "Plain" : c == BlockCode::Avx2 ? "Avx2" : "Avx512";
}
