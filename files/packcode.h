#pragma once
// The packed sample code, a block at a time: 4-bit codes, two a byte with the low nibble first,
// each adding a step to a running value that starts at 128. The 16-bit running value wraps and
// is never clamped; the samples it gives are. The encoder takes the smallest step that reaches
// the byte, or the largest.
#include <cstdint>

constexpr int16_t kPackStart = 128;

// Decodes count codes of packed from code first on (code i is the low nibble of byte i / 2 when
// i is even, its high nibble when odd) into out; running goes on.
void unpackcodes(const uint8_t* packed, int32_t first, int32_t count, uint8_t* out, int16_t& running);

// Encodes the n bytes of in as n codes, two a byte into out from its first byte, the low nibble
// first (a last odd code alone in its byte's low nibble); running goes on as the decoder's will.
void packcodes(const uint8_t* in, int32_t n, uint8_t* out, int16_t& running);

// Lets unpackcodes use the CPU's vector words (true, the start) or not, so that a test can run
// the plain loop on a CPU that has them; returns whether it now uses them.
bool allowpackwords(bool allow);
