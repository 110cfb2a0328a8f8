#pragma once
// The per-byte walks over a run. They take the run's pointers and lengths into locals, and
// the operation sees only bytes: an effect copies its state into locals before the walk and
// writes it back after, so no byte store can alias it and the loop keeps it in registers.
// Runs go in blocks of kLanes bytes read before any is written, loops of a fixed length that
// the compiler turns into vector code where the arithmetic allows (kept as loops, not unrolled
// into single bytes first); the rest goes byte by byte.
#include <cstdint>
#include <cstring>

#include "edit/effect_engine.h"
#include "store/vm.h"

constexpr int32_t kLanes = 16;

// body(j) for each lane j of a block of Lanes.
template <int32_t Lanes = kLanes, typename Body>
inline void eachlane(Body body) {
#pragma GCC unroll 1
    for (int32_t j = 0; j < Lanes; ++j) body(j);
}

// Replaces every byte x of stream A's run, forward, with f(x). The bytes are read through in
// and written through p, which are the same or lie apart: a block is read whole before any
// of it is written.
template <typename F>
void eachbyte(Window& a, F f) {
    const uint8_t* const in = a.in;
    uint8_t* const p = a.p;
    const int32_t n = a.forward + 1;
    int32_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        uint8_t x[kLanes];
        std::memcpy(x, in + i, kLanes);
        eachlane([&](int32_t j) { p[i + j] = f(x[j]); });
    }
    for (; i < n; ++i) p[i] = f(in[i]);
    a.advance = n;
}

// The sum of the bytes of stream A's run, which it leaves as they are: each block's halves in
// 16-bit lanes of two vectors the compiler keeps in registers (as byterange's below), emptied
// into the sum before they could overflow.
inline int64_t bytesum(Window& a) {
    constexpr int32_t kHalf = kLanes / 2;
    using Half = uint8_t __attribute__((vector_size(kHalf)));
    using Lanes = uint16_t __attribute__((vector_size(2 * kHalf)));
    constexpr int32_t kBlocksPerLanes = 256;  // 256 blocks of 255s reach 65280
    const uint8_t* const p = a.p;
    const int32_t n = a.forward + 1;
    int64_t sum = 0;
    int32_t i = 0;
    while (i + kLanes <= n) {
        Lanes low{}, high{};
        for (int32_t k = 0; k < kBlocksPerLanes && i + kLanes <= n; ++k, i += kLanes) {
            Half first, second;
            std::memcpy(&first, p + i, kHalf);
            std::memcpy(&second, p + i + kHalf, kHalf);
            low += __builtin_convertvector(first, Lanes);
            high += __builtin_convertvector(second, Lanes);
        }
        for (int32_t j = 0; j < kHalf; ++j) sum += low[j] + high[j];
    }
    for (; i < n; ++i) sum += p[i];
    a.advance = n;
    return sum;
}

struct ByteRange {
    uint8_t low = 255, high = 0;
};

// The lowest and highest byte of stream A's run, which it leaves as they are. The lanes are
// a vector the compiler keeps in a register: arrays of lanes went through memory each block,
// a wait on the last block's store that cost more than reading the bytes.
inline ByteRange byterange(Window& a) {
    constexpr int32_t kBlock = kLanes;
    using Block = uint8_t __attribute__((vector_size(kBlock)));
    const uint8_t* const p = a.p;
    const int32_t n = a.forward + 1;
    Block low = ~Block{}, high = Block{};
    int32_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        Block in;
        std::memcpy(&in, p + i, kBlock);
        low = in < low ? in : low;
        high = in > high ? in : high;
    }
    ByteRange r;
    for (int32_t j = 0; j < kBlock; ++j) {
        if (low[j] < r.low) r.low = low[j];
        if (high[j] > r.high) r.high = high[j];
    }
    for (; i < n; ++i) {
        if (p[i] < r.low) r.low = p[i];
        if (p[i] > r.high) r.high = p[i];
    }
    a.advance = n;
    return r;
}

// The two input bytes before the next one, newest first; they carry a filter from run to run.
struct History {
    uint8_t x1 = kSilence, x2 = kSilence;
};

// Replaces every byte x of stream A's run, forward, with f(x, x1, x2), x1 and x2 the input
// bytes before it; returns the history for the next run. The input is read through in and
// the output written through p, the same bytes or apart. The run goes from its end down, so
// that the bytes before each block are still the input when the block reads them; the first
// two, which read the history, are stored last. top(in, p, n) may write the run's top bytes
// first, as f would, from the end down, and returns the lowest index it wrote (at least 2).
template <typename F, typename Top>
History filterbytes(Window& a, History h, F f, Top top) {
    const uint8_t* const in = a.in;
    uint8_t* const p = a.p;
    const int32_t n = a.forward + 1;
    a.advance = n;
    const uint8_t first = f(in[0], h.x1, h.x2);
    if (n == 1) {
        const History next{in[0], h.x1};
        p[0] = first;
        return next;
    }
    const uint8_t second = f(in[1], in[0], h.x1);
    const History next{in[n - 1], in[n - 2]};
    int32_t i = top(in, p, n);
    for (; i - kLanes >= 2; i -= kLanes) {
        uint8_t x[kLanes], x1[kLanes], x2[kLanes], y[kLanes];
        const uint8_t* const at = in + i - kLanes;
        std::memcpy(x, at, kLanes);
        std::memcpy(x1, at - 1, kLanes);
        std::memcpy(x2, at - 2, kLanes);
        eachlane([&](int32_t j) { y[j] = f(x[j], x1[j], x2[j]); });
        std::memcpy(p + i - kLanes, y, kLanes);
    }
    for (--i; i >= 2; --i) p[i] = f(in[i], in[i - 1], in[i - 2]);
    p[0] = first;
    p[1] = second;
    return next;
}

template <typename F>
History filterbytes(Window& a, History h, F f) {
    return filterbytes(a, h, f, [](const uint8_t*, uint8_t*, int32_t n) { return n; });
}

// Replaces every byte y of stream B's run with f(x, y), forward, x the byte d bytes before it:
// B lies d bytes ahead of A in the same sample, and A reads back what B writes. B's bytes are
// read through in and written through p, the same bytes or apart. x is A's own for the first d
// bytes, and past them the byte the run wrote d bytes back (with d of 0, A's own: B's byte
// before it is written); the engine cuts B's run to what A's gives, and the run is B's whole.
// Where d is under a block, a block would read bytes it writes: those go byte by byte.
template <typename F>
void eachahead(Window& a, Window& b, F f) {
    const uint8_t* const from = a.p;
    const uint8_t* const in = b.in;
    uint8_t* const to = b.p;
    const int32_t n = b.forward + 1;
    const int32_t d = b.pos - a.pos;
    const int32_t own = d == 0 || d > n ? n : d;
    int32_t i = 0;
    auto blocks = [&](const uint8_t* x0, int32_t until) {
        for (; i + kLanes <= until; i += kLanes) {
            uint8_t x[kLanes], y[kLanes];
            std::memcpy(x, x0 + i, kLanes);
            std::memcpy(y, in + i, kLanes);
            eachlane([&](int32_t j) { to[i + j] = f(x[j], y[j]); });
        }
    };
    blocks(from, own);
    for (; i < own; ++i) to[i] = f(from[i], in[i]);
    if (own < n && d >= kLanes) blocks(to - d, n);
    for (; i < n; ++i) to[i] = f(to[i - d], in[i]);
    a.advance = b.advance = n;
}

// A block of kLanes bytes back to front.
inline void reversedblock(uint8_t* to, const uint8_t* from) {
    uint64_t low, high;
    std::memcpy(&low, from, 8);
    std::memcpy(&high, from + 8, 8);
    low = __builtin_bswap64(low);
    high = __builtin_bswap64(high);
    std::memcpy(to, &high, 8);
    std::memcpy(to + 8, &low, 8);
}

// f(x, y) on each byte x of stream A's run and its mirror y in stream B's, walking down, as far
// as both runs reach. The pairs never cross, so two mirrored blocks share at most the middle
// byte, which then pairs with itself. Each stream's bytes are read through its in and written
// through its p.
template <typename F>
void eachmirror(Window& a, Window& b, F f) {
    const uint8_t* const in = a.in;
    const uint8_t* const hin = b.in;
    uint8_t* const lo = a.p;
    uint8_t* const hi = b.p;
    const int32_t n = (a.forward < -b.back ? a.forward : -b.back) + 1;
    int32_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        uint8_t x[kLanes], y[kLanes];
        const int32_t top = -i - (kLanes - 1);
        std::memcpy(x, in + i, kLanes);
        reversedblock(y, hin + top);
        eachlane([&](int32_t j) { f(x[j], y[j]); });
        std::memcpy(lo + i, x, kLanes);
        reversedblock(hi + top, y);
    }
    for (; i < n; ++i) {
        uint8_t x = in[i], y = hin[-i];
        f(x, y);
        lo[i] = x;
        hi[-i] = y;
    }
    a.advance = n;
    b.advance = -n;
}
