#include "host/headless/script_runner.h"

#include <cstdio>

#include "host/headless/png_writer.h"
#include "pc/close_request.h"
#include "pc/display.h"
#include "pc/drops.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"

namespace host {
namespace {

constexpr uint64_t kTakeLimitUs = 10'000'000;

// The steps the program has acted on only once it went idle twice after taking them.
bool acted_on_when_idle(const ScriptStep& s) {
    return s.kind == ScriptStep::Mouse || s.kind == ScriptStep::Wheel || s.kind == ScriptStep::Close;
}

bool is_input(const ScriptStep& s) {
    return s.kind == ScriptStep::Key || s.kind == ScriptStep::Press || s.kind == ScriptStep::Hold ||
           s.kind == ScriptStep::Release || acted_on_when_idle(s);
}

bool delivered(const ScriptStep& s) {
    return s.kind == ScriptStep::Close ? !pc::window_close_pending() : pc::mouse_events_delivered();
}

bool write_screen(const ScriptStep& s) {
    pc::Frame f = pc::frame();
    int first = s.kind == ScriptStep::Shot ? 0 : f.view_top;
    int count = s.kind == ScriptStep::Shot ? pc::kScreenLines : f.visible_lines;
    std::string rgb = frame_rgb(first, count);
    return write_png(s.file, pc::kScreenWidth, count, reinterpret_cast<const uint8_t*>(rgb.data()));
}

}  // namespace

void ScriptRunner::stop(int code) {
    exit_code_ = code;
    finished_ = true;
    pc::request_close();
}

bool ScriptRunner::apply(const ScriptStep& s, uint64_t now_us) {
    switch (s.kind) {
    case ScriptStep::Key: {
        KeyStroke k = keystroke(s.a);
        if (k.make) {
            pc::keyboard_input(k.make, k.bios_key);
            pc::keyboard_input(uint8_t(k.make | 0x80), 0);
        } else {
            pc::bios_stuffkey(k.bios_key);
        }
        return true;
    }
    case ScriptStep::Press: {
        KeyStroke k = keystroke(s.a);
        pc::keyboard_input(k.make, k.bios_key);
        return true;
    }
    case ScriptStep::Hold: pc::keyboard_input(uint8_t(s.a), 0); return true;
    case ScriptStep::Release: pc::keyboard_input(uint8_t(s.a | 0x80), 0); return true;
    case ScriptStep::Mouse:
        // Only a program with an event routine can see the pointer move.
        if (!pc::mouse_handler_installed()) return false;
        pc::mouse_position(s.a, s.b);
        pc::mouse_buttons(uint16_t(s.c));
        return true;
    case ScriptStep::Wheel:
        if (!pc::mouse_handler_installed()) return false;
        pc::mouse_wheel(s.a);
        return true;
    case ScriptStep::Close: pc::request_window_close(); return true;
    case ScriptStep::Drop: pc::drop_path(s.file); return true;
    case ScriptStep::Wait: deadline_ = now_us + uint64_t(s.a) * 1000; return true;
    case ScriptStep::Shot:
    case ScriptStep::View:
        if (!write_screen(s)) {
            std::fprintf(stderr, "korvante: script line %d: cannot write %s\n", s.line, s.file.c_str());
            stop(4);
        }
        return true;
    case ScriptStep::Quit: stop(0); return true;
    }
    return true;
}

bool ScriptRunner::taken(const ScriptStep& s, uint64_t now_us) const {
    switch (s.kind) {
    case ScriptStep::Key:
    case ScriptStep::Press: return pc::keyboard_idle() && !pc::bios_keyready();
    case ScriptStep::Hold:
    case ScriptStep::Release: return pc::keyboard_idle();
    case ScriptStep::Mouse:
    case ScriptStep::Wheel:
    case ScriptStep::Close: return delivered(s) && idles_ >= 2;
    case ScriptStep::Wait: return now_us >= deadline_;
    default: return true;
    }
}

void ScriptRunner::run(uint64_t now_us, bool idle) {
    while (!finished_ && next_ < steps_.size()) {
        const ScriptStep& s = steps_[next_];
        if (!started_) started_ = true, applied_ = false, started_at_ = now_us, idles_ = 0;
        if (!applied_) applied_ = apply(s, now_us);
        if (applied_ && idle && acted_on_when_idle(s) && delivered(s)) ++idles_, idle = false;
        if (finished_) return;
        if (!applied_ || !taken(s, now_us)) {
            if (is_input(s) && now_us - started_at_ > kTakeLimitUs) {
                std::fprintf(stderr, "korvante: script line %d: not taken by the program within 10 s: %s\n", s.line,
                             s.text.c_str());
                stop(4);
            }
            return;
        }
        ++next_;
        started_ = false;
    }
    if (!finished_) stop(0);
}

}  // namespace host
