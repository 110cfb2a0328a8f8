#include "host/headless/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "pc/display.h"

namespace host {

bool write_png(const std::string& path, int width, int height, const uint8_t* rgb) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool ok = false;  // survives the longjmp of a libpng error
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) png_write_row(png, rgb + size_t(y) * size_t(width) * 3);
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    if (std::fclose(f) != 0) ok = false;
    if (!ok) std::remove(path.c_str());
    return ok;
}

std::string frame_rgb(int first, int count) {
    pc::Frame f = pc::frame();
    std::string rgb(size_t(count) * pc::kScreenWidth * 3, '\0');
    size_t o = 0;
    for (int y = first; y < first + count; ++y)
        for (int x = 0; x < pc::kScreenWidth; ++x) {
            uint32_t c = f.rgb[f.pixels[y * pc::kScreenWidth + x] & 15];
            rgb[o++] = char(c >> 16);
            rgb[o++] = char(c >> 8);
            rgb[o++] = char(c);
        }
    return rgb;
}

}  // namespace host
