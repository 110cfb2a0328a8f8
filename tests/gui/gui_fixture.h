#pragma once
// A booted PC in VGA mode with a mouse and a patterned screen, on the headless host's virtual
// clock. The host lets a test look at the screen each time the program polls it, so that what
// a dialog shows while it waits can be checked.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gfx/mouse.h"
#include "gfx/pointer.h"
#include "gfx/state.h"
#include "gfx/video.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "model/app.h"
#include "model/config.h"
#include "model/dialogs.h"
#include "pc/display.h"
#include "pc/interrupts.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "support/screen_text.h"
#include "support/vga_screen.h"

class WatchedHost final : public pc::Host {
public:
    uint64_t now_us() override { return inner.now_us(); }
    void idle() override {
        inner.idle();
        if (watch) watch();
    }
    void poll() override {
        inner.poll();
        if (watch) watch();
    }
    host::HeadlessHost inner;
    std::function<void()> watch;
};

using Screen = std::vector<uint8_t>;
using testsupport::snapshot;

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::boot_vga(host);
        config.MouseValue = mouseinit();
        pointerhide();
        // A screen where every pixel differs from its neighbours, so that a restore that is
        // one pixel off shows.
        uint8_t* m = pc::display_memory();
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 640; ++x) m[640 * y + x] = uint8_t((x * 7 + y * 3 + (x / 8) * (y / 8)) % 16);
    }
    void TearDown() override {
        host.watch = nullptr;
        pc::set_host(nullptr);
    }

    static void show(const Screen& s) { std::memcpy(pc::display_memory(), s.data(), s.size()); }
    // "" when the screens are equal, else where and how they differ.
    static std::string differences(const Screen& a, const Screen& b) {
        int n = 0, first = -1;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) n += 1, first = first < 0 ? int(i) : first;
        if (!n) return "";
        return std::to_string(n) + " pixels differ, the first at (" + std::to_string(first % 640) + ", " +
               std::to_string(first / 640) + "): " + std::to_string(a[size_t(first)]) + " instead of " +
               std::to_string(b[size_t(first)]);
    }
    // The text of count cells at (column, row) on a recorded screen.
    static std::string text_on(const Screen& s, int column, int row, int count, int fine = 0) {
        Screen now = snapshot();
        show(s);
        std::string t = testsupport::screen_text(column, row, count, fine);
        show(now);
        return t;
    }

    // The pointer there with those buttons, before a dialog opens.
    static void pointer(int x, int y, int pressed = 0) {
        pc::mouse_position(x, y);
        pc::mouse_buttons(uint16_t(pressed));
        pc::checkpoint();
    }
    // The user's input from now on; a long wait at the end keeps the program from being closed
    // by the script's end, and ends a dialog that never returns after 60 s of virtual time.
    void script(const std::string& text) {
        std::vector<host::ScriptStep> steps;
        std::string error;
        ASSERT_TRUE(host::parse_script(text + "\nwait 60000\n", steps, error)) << error;
        host.inner.set_script(std::move(steps));
    }
    // The screen as the program drew it, without the pointer image.
    static Screen drawn() {
        if (gfx.video.saveunderoffset < 0) return snapshot();
        gfx.video.handlerguard = 1;
        pointererase();
        Screen s = snapshot();
        pointerdraw(gfx.video.pointerx, gfx.video.pointery);
        gfx.video.handlerguard = 0;
        return s;
    }
    // Records every different screen a dialog shows while it is open.
    void record() {
        host.watch = [this] {
            if (!app.DialogOpen) return;
            Screen s = drawn();
            if (frames.empty() || frames.back() != s) frames.push_back(std::move(s));
        };
    }
    double seconds() { return double(host.now_us()) / 1e6; }

    WatchedHost host;
    std::vector<Screen> frames;
};
