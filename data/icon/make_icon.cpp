// Writes the program's icon as a PNG for the desktop entry: korvante-make-icon FILE.
#include <cstdio>
#include <string>

#include "host/headless/png_writer.h"
#include "host/sdl/icon_art.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
        return 2;
    }
    std::string rgb;
    for (uint32_t p : host::iconpixels()) rgb += {char(p >> 16), char(p >> 8), char(p)};
    if (host::write_png(argv[1], host::kIconSize, host::kIconSize, reinterpret_cast<const uint8_t*>(rgb.data())))
        return 0;
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
}
