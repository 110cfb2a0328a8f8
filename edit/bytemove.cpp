#include "edit/bytemove.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uintptr_t kPage = 4096;
// Distances past a page multiple up to this are slow, but for those shorter than a piece, whose
// overlap memmove handles well itself.
constexpr uintptr_t kNear = 64;
constexpr size_t kPiece = 2048;

alignas(kPage) uint8_t bounce[2 * kPage];

}  // namespace

void movebytes(uint8_t* to, const uint8_t* from, size_t n) {
    const uintptr_t t = reinterpret_cast<uintptr_t>(to), f = reinterpret_cast<uintptr_t>(from);
    const uintptr_t past = (t - f) % kPage, apart = t > f ? t - f : f - t;
    if (past == 0 || past > kNear || apart < kPiece) {
        std::memmove(to, from, n);
        return;
    }
    // Half a page from the destination, and so about as far from the source.
    uint8_t* buffer = bounce + (t + kPage / 2) % kPage;
    // Each piece is read whole before it is written; upwards from the back, so that no byte is
    // overwritten before it has moved.
    const bool up = t > f;
    for (size_t done = 0; done < n;) {
        const size_t piece = std::min(kPiece, n - done), at = up ? n - done - piece : done;
        std::memcpy(buffer, from + at, piece);
        std::memcpy(to + at, buffer, piece);
        done += piece;
    }
}
