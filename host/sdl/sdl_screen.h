#pragma once
// The program's display in an SDL window: created when the program sets a graphics mode,
// integer-scaled, in the palette's exact colours. Two presentations: the mode view (the
// visible lines from the view top; the mouse moves the pointer by relative motion while the
// window holds it) and the full view (all 800 lines; the mouse maps directly). Host keys that
// never reach the program: Alt+Enter full screen, F11 switches the view, F12 lets the mouse go.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "pc/display.h"

namespace host {

class SdlScreen final : public pc::Screen {
public:
    SdlScreen();
    ~SdlScreen() override;
    void mode_set(uint8_t bios_mode) override;
    // Opens the (hidden) window to find out.
    bool has_display() override;
    // Presents the display when a frame is due (at most about 60 a second); never waits.
    void present_if_due(uint64_t now_us);
    // Draws and presents the display now; unless forced, only when it changed since the last
    // present, so that an idle program costs next to nothing.
    void present(bool forced = true);
    // Keyboard, mouse and window events.
    void handle(const SDL_Event& e);
    bool has_window() const { return window_ != nullptr; }

private:
    void open_window();
    void layout();
    void grab(bool on);
    void key(const SDL_KeyboardEvent& k, bool down);
    void text(const char* utf8);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<uint32_t> pixels_;
    std::vector<uint8_t> shown_;  // the indices and colours last presented
    uint32_t shown_colours_[16] = {};
    bool full_view_ = true;
    bool grabbed_ = false;
    uint16_t buttons_ = 0;
    uint8_t text_make_ = 0;     // the key whose character the next text input brings
    bool swallowed_[256] = {};  // host keys whose release is not the program's either
    uint64_t last_present_us_ = 0;
    bool display_tried_ = false;  // has_display asks SDL once
};

}  // namespace host
