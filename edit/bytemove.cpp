#include "edit/bytemove.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uintptr_t kPage = 4096;
// Destinations up to this far past the source modulo a page are slow; closer than a page in
// all, memmove handles the overlap well itself.
constexpr uintptr_t kNear = 64;

constexpr size_t kWord = 16, kWords = 4, kStep = kWord * kWords;
using Word = uint8_t __attribute__((vector_size(kWord)));

Word load(const uint8_t* p) {
    Word w;
    std::memcpy(&w, p, kWord);
    return w;
}

// A step's words, to an aligned destination. The loops run only for runs a page or more from
// their destination, so no step overlaps its own.
void step(uint8_t* to, const uint8_t* from) {
    for (size_t k = 0; k < kWords; ++k) *reinterpret_cast<Word*>(to + k * kWord) = load(from + k * kWord);
}

// Down (or apart): from the front, the ends that do not fill an aligned step by memmove.
void forward(uint8_t* to, const uint8_t* from, size_t n) {
    const size_t head = std::min(n, (kWord - reinterpret_cast<uintptr_t>(to) % kWord) % kWord);
    std::memmove(to, from, head);
    size_t at = head;
    for (; n - at >= kStep; at += kStep) step(to + at, from + at);
    std::memmove(to + at, from + at, n - at);
}

// Up over the source: from the back.
void backward(uint8_t* to, const uint8_t* from, size_t n) {
    size_t at = n - std::min(n, reinterpret_cast<uintptr_t>(to + n) % kWord);
    std::memmove(to + at, from + at, n - at);
    for (; at >= kStep; at -= kStep) step(to + at - kStep, from + at - kStep);
    std::memmove(to, from, at);
}

}  // namespace

void movebytes(uint8_t* to, const uint8_t* from, size_t n) {
    const uintptr_t t = reinterpret_cast<uintptr_t>(to), f = reinterpret_cast<uintptr_t>(from);
    const uintptr_t past = (t - f) % kPage, apart = t > f ? t - f : f - t;
    if (past == 0 || past > kNear || apart < kPage)
        std::memmove(to, from, n);
    else if (t > f && apart < n)
        backward(to, from, n);
    else
        forward(to, from, n);
}
