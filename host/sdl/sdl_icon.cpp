#include "host/sdl/sdl_icon.h"

#include <SDL.h>

#include "host/sdl/icon_art.h"

namespace host {

void seticon(SDL_Window* window) {
    std::vector<uint32_t> pixels = iconpixels(kWindowIconSize);
    for (uint32_t& p : pixels) p |= 0xFF000000u;  // opaque
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kWindowIconSize, kWindowIconSize, 32,
                                                           kWindowIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace host
