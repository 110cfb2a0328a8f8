// Writes the program's icons for the desktop entry into a hicolor theme folder, at every size
// a desktop asks for and as an SVG: korvante_make_icon FOLDER (FOLDER/16x16/apps/korvante.png
// ... FOLDER/scalable/apps/korvante.svg).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/headless/png_writer.h"
#include "host/sdl/icon_art.h"

namespace {

bool writepng(const std::string& path, int size) {
    std::string rgb;
    for (uint32_t p : host::iconpixels(size)) rgb += {char(p >> 16), char(p >> 8), char(p)};
    return host::write_png(path, size, size, reinterpret_cast<const uint8_t*>(rgb.data()));
}

bool writesvg(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << host::iconsvg();
    return bool(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    auto place = [&](const std::string& size) {
        fs::path folder = fs::path(argv[1]) / size / "apps";
        std::error_code ec;
        fs::create_directories(folder, ec);
        return (folder / "korvante").string();
    };
    for (int size : host::kDesktopIconSizes) {
        std::string path = place(std::to_string(size) + "x" + std::to_string(size)) + ".png";
        if (writepng(path, size)) continue;
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
        return 1;
    }
    std::string svg = place("scalable") + ".svg";
    if (writesvg(svg)) return 0;
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], svg.c_str());
    return 1;
}
