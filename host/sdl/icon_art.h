#pragma once
// The program's icon, drawn by code: a sample window as the program shows one, a gold frame
// round a black screen with a green wave fading out. The same drawing serves the window (SDL)
// and the desktop entry (PNGs at the sizes a desktop asks for and an SVG, made at build time).
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// The window's icon size, and the sizes the desktop entry's icon is made at.
constexpr int kWindowIconSize = 64;
constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// size x size pixels, row by row, as 0xRRGGBB.
std::vector<uint32_t> iconpixels(int size);
// The same drawing as an SVG document.
std::string iconsvg();

}  // namespace host
