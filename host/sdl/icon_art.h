#pragma once
// The program's icon, drawn by code: a sample window as the program shows one, a gold frame
// round a black screen with a green wave fading out. The same pixels serve the window (SDL)
// and the desktop entry (a PNG made at build time).
#include <cstdint>
#include <vector>

namespace host {

constexpr int kIconSize = 48;

// kIconSize x kIconSize pixels, row by row, as 0xRRGGBB.
std::vector<uint32_t> iconpixels();

}  // namespace host
