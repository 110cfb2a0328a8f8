#pragma once
// The program's icon on its window.
struct SDL_Window;

namespace host {
void seticon(SDL_Window* window);
}  // namespace host
