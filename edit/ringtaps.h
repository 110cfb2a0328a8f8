#pragma once
// Reverb's and Flanging's ring of the last 256 input bytes. Each byte's three taps lie 0..255
// bytes below it, so a run is written from its top down: the bytes its taps read are still
// the input then, even where the run is written in place. The run's first 256 bytes have taps
// in the ring: they go through a line of the ring's bytes followed by theirs, copied before
// anything is written.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "edit/effect_engine.h"

constexpr int32_t kRingBytes = 256;

// The ring as the last 256 input bytes, oldest first (128 at the pass's start), and the number
// of bytes so far mod 256: the ring's write slot, which Flanging's read points are reckoned
// against.
struct Ring {
    uint8_t history[kRingBytes];
    uint8_t at = 0;
    Ring() { std::memset(history, 128, sizeof history); }
};

// A byte and its three taps, summed and halved around the centre.
inline uint8_t ringsum(int x, int t1, int t2, int t3) { return clampbyte((x + t1 + t2 + t3) / 2 - 128); }

// Stream A's run through the taps: taps(x, out, first, last) writes out[j] for j from last - 1
// down to first from x[j] and the 255 bytes below it.
template <typename Taps>
void ringrun(Ring& r, Window& a, Taps taps) {
    const int32_t n = a.forward + 1, head = std::min(n, kRingBytes);
    uint8_t line[2 * kRingBytes];
    std::memcpy(line, r.history, kRingBytes);
    std::memcpy(line + kRingBytes, a.in, size_t(head));
    std::memcpy(r.history, n >= kRingBytes ? a.in + n - kRingBytes : line + n, kRingBytes);
    taps(a.in, a.p, head, n);
    taps(line + kRingBytes, a.p, 0, head);
    r.at = uint8_t(r.at + n);
    a.advance = n;
}

// Reverb's taps back b[0], b[1] and b[2] bytes (208 at the least, more than a block) over
// first..last - 1, a block at a time from the top, each read whole before it is written.
void reverbbytes(const uint8_t* x, uint8_t* out, int32_t first, int32_t last, const int32_t (&back)[3]);

// Flanging's taps over first..last - 1, byte 0 at the ring's write slot at and at the read points
// phase[k] (each one's slot the high byte), which move steps[k] a byte.
void sweptbytes(const uint8_t* x, uint8_t* out, int32_t first, int32_t last, uint8_t at, const uint16_t (&phase)[3],
                const uint16_t (&steps)[3]);
