#pragma once
// Screens as PNG files: 8-bit RGB, no text chunks or times, so equal screens give equal bytes.
#include <cstdint>
#include <string>

namespace host {

// rgb: width x height pixels of 3 bytes, row by row. False when the file cannot be written.
bool write_png(const std::string& path, int width, int height, const uint8_t* rgb);

// The virtual screen's lines first..first+count-1 as RGB through the frame's palette.
std::string frame_rgb(int first, int count);

}  // namespace host
