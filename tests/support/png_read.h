#pragma once
// Reads a PNG back for the tests: width, height and 8-bit RGB pixels.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, row by row
    uint32_t at(int x, int y) const {
        const uint8_t* p = rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

// False when the file is missing or no PNG.
bool read_png(const std::string& path, Image& out);

}  // namespace testsupport
