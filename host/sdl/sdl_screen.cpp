#include "host/sdl/sdl_screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "host/sdl/sdl_icon.h"
#include "host/sdl/sdl_keys.h"
#include "host/sdl/window_fit.h"
#include "host/sdl/x_connection.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"

namespace host {
namespace {

constexpr uint64_t kFrameUs = 1000000 / 60;
constexpr uint8_t kHome = 0x47, kPageUp = 0x49, kPageDown = 0x51;

// Decodes one UTF-8 sequence, moving p past it.
uint32_t next_codepoint(const char*& p) {
    auto b = static_cast<unsigned char>(*p++);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    uint32_t c = extra ? uint32_t(b & (0x3F >> extra)) : b;
    for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i) c = c << 6 | (*p++ & 0x3F);
    return c;
}

}  // namespace

SdlScreen::SdlScreen(double scale) : scale_(scale) { waiting_.addall(); }

SdlScreen::~SdlScreen() {
    if (staging_) SDL_FreeSurface(staging_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Without a display nothing is printed here: the start-up says so in one line of its own. SDL
// is asked only for the displays the environment names (other drivers print their failures).
void SdlScreen::open_window() {
    if (!SDL_getenv("SDL_VIDEODRIVER")) {
        if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) return;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, SDL_getenv("WAYLAND_DISPLAY") ? "wayland,x11" : "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    // SDL falls back to drivers that show nothing when no display answers; those count only
    // when the user asked for them (SDL_VIDEODRIVER), as the benchmarks do.
    std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    window_ = SDL_CreateWindow("Korvante V3.0", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pc::kScreenWidth,
                               pc::kScreenLines, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window_) {
        SDL_Log("no window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    // Where the driver has window pixels of its own (on X they go to the server through shared
    // memory) only the changed rows are sent; through GL the whole window would be uploaded each
    // frame, and many X servers (virtual ones, remote desktops) draw GL in software.
    if (driver == "x11" || driver == "offscreen") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (driver == "x11") watch_x_connection();
    seticon(window_);
}

// The window at the chosen scale, centred on its screen; the picture keeps its shape in any
// window, with bars (draw places it).
void SdlScreen::layout() {
    int lines = full_view_ ? pc::kScreenLines : pc::frame().visible_lines;
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) return;
    int display = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect usable{0, 0, pc::kScreenWidth, lines};
    SDL_GetDisplayUsableBounds(display, &usable);
    Size window = fitwindow({pc::kScreenWidth, lines}, {usable.w, usable.h}, scale_);
    SDL_SetWindowSize(window_, window.w, window.h);
    // SDL's centring macro mixes signed and unsigned.
    const int centred = int(SDL_WINDOWPOS_CENTERED_MASK | unsigned(display));
    SDL_SetWindowPosition(window_, centred, centred);
}

// The scale keys step from the size the window has now, by a quarter.
void SdlScreen::rescale(int quarters) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    double now = double(w) / pc::kScreenWidth;
    scale_ = quarters ? std::max(kSmallestScale, std::round(now * 4 + quarters) / 4) : 0;
    layout();
}

void SdlScreen::settitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void SdlScreen::grab(bool on) {
    grabbed_ = on && !full_view_;
    SDL_SetRelativeMouseMode(grabbed_ ? SDL_TRUE : SDL_FALSE);
}

bool SdlScreen::has_display() {
    if (!window_ && !display_tried_) open_window();
    display_tried_ = true;
    return window_ != nullptr;
}

void SdlScreen::mode_set(uint8_t bios_mode) {
    bool graphics = bios_mode == 0x10 || bios_mode == 0x12;
    if (graphics && !window_) open_window();
    if (!window_) return;
    if (!graphics) {
        grab(false);
        SDL_HideWindow(window_);
        return;
    }
    layout();
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    showsoon();
}

void SdlScreen::showsoon() {
    repaint_ = true;
    waiting_.addall();
    last_present_us_ = 0;
}

bool SdlScreen::showing() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN); }

void SdlScreen::present_if_due(uint64_t now_us) {
    if (!showing()) return;
    pc::take_display_changes(waiting_);
    if (last_present_us_ && (waiting_.lines.empty() || now_us - last_present_us_ < kFrameUs)) return;
    last_present_us_ = now_us ? now_us : 1;
    draw();
}

uint64_t SdlScreen::frame_due_us() const {
    if (!showing() || waiting_.lines.empty()) return 0;
    return last_present_us_ + kFrameUs;
}

void SdlScreen::present() {
    waiting_.addall();
    draw();
}

SDL_Surface* SdlScreen::canvas(SDL_Surface* window) {
    if (window->format->BytesPerPixel == sizeof(uint32_t)) return window;
    if (!staging_ || staging_->w != window->w || staging_->h != window->h) {
        if (staging_) SDL_FreeSurface(staging_);
        staging_ = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_RGB888);
    }
    return staging_;
}

// Only the shown pixels that changed are drawn and sent, rectangle by rectangle; a change
// outside the view (the mode view shows part of the screen) sends nothing.
void SdlScreen::draw() {
    SDL_Surface* window = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    SDL_Surface* target = window ? canvas(window) : nullptr;
    if (!target) {
        waiting_.clear();
        return;
    }
    pc::Frame f = pc::frame();
    int top = full_view_ ? 0 : f.view_top;
    Size picture{pc::kScreenWidth, full_view_ ? pc::kScreenLines : f.visible_lines};
    Size room{target->w, target->h};
    if (!(room == placed_in_) || !(picture == scaler_.picture())) {
        scaler_.place(picture, placepicture(picture, room));
        placed_in_ = room;
        repaint_ = true;
    }
    if (repaint_) waiting_.addall();
    uint32_t colours[16];
    for (int i = 0; i < 16; ++i) {
        uint32_t rgb = f.enabled ? f.rgb[i] : 0;
        colours[i] = SDL_MapRGB(target->format, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
    }
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    if (repaint_) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    Canvas pixels{static_cast<uint32_t*>(target->pixels), target->pitch / int(sizeof(uint32_t)), room};
    Picture shown{f.pixels + size_t(top) * pc::kScreenWidth, colours};
    const std::vector<Rect>& written = scaler_.draw(pixels, shown, waiting_, top);
    waiting_.clear();
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    sent_.clear();
    for (const Rect& r : written) sent_.push_back({r.x, r.y, r.w, r.h});
    if (repaint_) sent_.assign(1, SDL_Rect{0, 0, room.w, room.h});  // the bars too
    repaint_ = false;
    if (sent_.empty()) return;
    if (target != window)
        for (SDL_Rect& r : sent_) SDL_BlitSurface(target, &r, window, &r);
    SDL_UpdateWindowSurfaceRects(window_, sent_.data(), int(sent_.size()));
}

void SdlScreen::key(const SDL_KeyboardEvent& k, bool down) {
    uint8_t make = pc_scancode(k.keysym.scancode);
    SDL_Keymod mods = SDL_Keymod(k.keysym.mod);
    if (down) {
        bool windowfull = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        bool host_key = true;
        if (make == 0x1C && (mods & KMOD_ALT) && !k.repeat) {
            SDL_SetWindowFullscreen(window_, windowfull ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            if (windowfull) layout();
        } else if (make == 0x57) {  // F11
            if (!k.repeat) full_view_ = !full_view_, grab(false), layout(), showsoon();
        } else if (make == 0x58) {  // F12
            grab(false);
        } else if ((mods & KMOD_ALT) && (make == kPageUp || make == kPageDown || make == kHome) && !windowfull) {
            rescale(make == kPageUp ? 1 : make == kPageDown ? -1 : 0);
        } else {
            host_key = false;
        }
        if (host_key) {
            swallowed_[make] = true;
            return;
        }
    } else if (swallowed_[make]) {
        swallowed_[make] = false;
        return;
    }
    if (!make) return;
    if (!down) {
        pc::keyboard_input(uint8_t(make | 0x80), 0);
        return;
    }
    bool keypad = k.keysym.scancode >= SDL_SCANCODE_KP_DIVIDE && k.keysym.scancode <= SDL_SCANCODE_KP_PERIOD;
    bool text_follows;
    uint16_t bios = bios_key(make, mods, keypad, &text_follows);
    if (text_follows) text_make_ = make;
    pc::keyboard_input(make, bios);
}

void SdlScreen::text(const char* utf8) {
    for (const char* p = utf8; *p;)
        if (uint8_t c = cp437_of(next_codepoint(p))) pc::bios_stuffkey(uint16_t(text_make_ << 8 | c));
}

void SdlScreen::handle(const SDL_Event& e) {
    if (!window_) return;
    switch (e.type) {
    case SDL_KEYDOWN: key(e.key, true); break;
    case SDL_KEYUP: key(e.key, false); break;
    case SDL_TEXTINPUT: text(e.text.text); break;
    case SDL_MOUSEMOTION:
        if (full_view_) {
            int x = e.motion.x, y = e.motion.y;
            scaler_.topicture(x, y);
            pc::mouse_position(x, y);
        } else if (grabbed_) {
            int dx = e.motion.xrel, dy = e.motion.yrel;
            scaler_.tomotion(dx, dy);
            pc::mouse_motion(dx, dy);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // In the mode view the first click takes hold of the mouse and is not the program's.
        if (!full_view_ && !grabbed_) {
            if (e.type == SDL_MOUSEBUTTONDOWN) grab(true);
            break;
        }
        uint16_t bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
        buttons_ = e.type == SDL_MOUSEBUTTONDOWN ? buttons_ | bit : buttons_ & ~bit;
        pc::mouse_buttons(buttons_);
        break;
    }
    case SDL_MOUSEWHEEL:
        // Away from the user is positive, whatever the desktop's natural-scrolling setting.
        if (full_view_ || grabbed_)
            pc::mouse_wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) grab(false);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) showsoon();
        break;
    default: break;
    }
}

}  // namespace host
