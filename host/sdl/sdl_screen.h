#pragma once
// The program's display in an SDL window: created when the program sets a graphics mode, at
// the largest size that fits the screen (window_fit.h), in the palette's exact colours, drawn
// into the window's own pixels (picture_scale.h) and sent on only where it changed. Two
// presentations: the mode view (the visible lines from the view top; the mouse moves the
// pointer by relative motion while the window holds it) and the full view (all 800 lines; the
// mouse maps directly). Host keys that never reach the program: Alt+Enter full screen, F11
// switches the view, F12 lets the mouse go, Alt+PgUp and Alt+PgDn make the window a quarter
// larger or smaller, Alt+Home fits it to the screen again.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/sdl/picture_scale.h"
#include "pc/display.h"

namespace host {

class SdlScreen final : public pc::Screen {
public:
    // scale: the window's factor (--scale), 0 for the largest that fits.
    explicit SdlScreen(double scale = 0);
    ~SdlScreen() override;
    void mode_set(uint8_t bios_mode) override;
    // Opens the (hidden) window to find out.
    bool has_display() override;
    // Presents the display when the program wrote display memory or its registers and a frame
    // is due (at most about 60 a second), so that an idle program costs nothing; never waits.
    void present_if_due(uint64_t now_us);
    // When a changed display waits for its frame (now_us time), or 0 when nothing waits.
    uint64_t frame_due_us() const;
    // Draws and presents the whole display now.
    void present();
    // Keyboard, mouse and window events.
    void handle(const SDL_Event& e);
    bool has_window() const { return window_ != nullptr; }
    void settitle(const std::string& title) override;

private:
    void open_window();
    bool showing() const;
    void draw();  // what waits, which it then clears
    // The surface drawn into: the window's, or one of 32-bit pixels beside it when the
    // window's pixels are of another size. Null when there is none.
    SDL_Surface* canvas(SDL_Surface* window);
    void showsoon();  // the picture must be drawn again at once (exposed, resized, new view)
    void layout();
    void rescale(int quarters);  // 0: back to the largest fit
    void grab(bool on);
    void key(const SDL_KeyboardEvent& k, bool down);
    void text(const char* utf8);

    SDL_Window* window_ = nullptr;
    SDL_Surface* staging_ = nullptr;
    PictureScaler scaler_;
    Size placed_in_;       // the window size the scaler's placement was made for
    bool repaint_ = true;  // the whole window, bars too, must be drawn and sent
    bool full_view_ = true;
    bool grabbed_ = false;
    uint16_t buttons_ = 0;
    uint8_t text_make_ = 0;     // the key whose character the next text input brings
    bool swallowed_[256] = {};  // host keys whose release is not the program's either
    uint64_t last_present_us_ = 0;
    pc::DisplayChanges waiting_;  // what changed and was not yet presented
    std::vector<SDL_Rect> sent_;  // the window rectangles the last draw sent
    bool display_tried_ = false;  // has_display asks SDL once
    double scale_ = 0;
};

}  // namespace host
