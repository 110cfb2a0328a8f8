// The window's X connection ending under the program (the window destroyed from outside, the X
// server gone): the program cannot go back to its main loop, but it still removes its swap
// file and names the unsaved samples on its way out.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/desk.h"
#include "support/png_read.h"
#include "support/screen_text.h"

namespace {

// Only failure detectors: a window that never shows the edit, a program that never ends.
constexpr int kPolls = 500;

// Another client destroys the window, as a window manager may: through the X library SDL
// loads, so that the test links no more than the program does.
void destroy_window(testsupport::Desk& desk, const std::string& window) {
    std::string display;
    for (const std::string& e : desk.environment())
        if (e.rfind("DISPLAY=", 0) == 0) display = e.substr(8);
    void* xlib = dlopen("libX11.so.6", RTLD_NOW);
    ASSERT_NE(xlib, nullptr);
    auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(xlib, "XOpenDisplay"));
    auto destroy = reinterpret_cast<int (*)(void*, unsigned long)>(dlsym(xlib, "XDestroyWindow"));
    auto sync = reinterpret_cast<int (*)(void*, int)>(dlsym(xlib, "XSync"));
    auto close = reinterpret_cast<int (*)(void*)>(dlsym(xlib, "XCloseDisplay"));
    ASSERT_TRUE(open && destroy && sync && close);
    void* d = open(display.c_str());
    ASSERT_NE(d, nullptr) << display;
    destroy(d, std::stoul(window));
    sync(d, 0);
    close(d);
    dlclose(xlib);
}

struct XEnd {
    const char* name;
    void (*end)(testsupport::Desk& desk, const std::string& window);
};
void PrintTo(const XEnd& e, std::ostream* os) { *os << e.name; }

const XEnd kEnds[] = {
    {"WindowDestroyed", destroy_window},
    {"ClientKilled",
     [](testsupport::Desk& desk, const std::string& window) {
         desk.run({"xdotool", "windowkill", window});
     }},
    {"ServerGone", [](testsupport::Desk& desk, const std::string&) { desk.end_x_server(); }},
};

// Until the memory box marks the sample unsaved (its row ends in "*"); false if it never does.
bool marked_unsaved(testsupport::Desk& desk) {
    const std::string shot = desk.dir().file("shot.png");
    for (int i = 0; i < kPolls; ++i) {
        testsupport::Image seen;
        if (desk.shot(shot) && testsupport::read_png(shot, seen) && testsupport::image_shows(seen, "ramp.smp   *"))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The program's exit status once it has ended by itself; one that goes on is killed (137).
int ended(testsupport::Desk& desk) {
    for (int i = 0; i < kPolls && desk.program().running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return desk.stop_program(SIGKILL);
}

class DeskXEnd : public ::testing::TestWithParam<XEnd> {};

TEST_P(DeskXEnd, TheSwapFileGoesAndTheUnsavedSampleIsNamed) {
    testsupport::Desk desk;
    ASSERT_TRUE(desk.ok()) << desk.error();
    desk.dir().write("ramp.smp", std::string("\x10\x20\x30\x40", 4));
    const std::vector<std::string> before = desk.dir().list();
    ASSERT_TRUE(desk.start_program({"--scale", "1", "ramp.smp"}));
    ASSERT_TRUE(desk.wait_window()) << desk.program_output();
    ASSERT_TRUE(desk.keys({"shift+a"}));  // Amiga<->PC: the sample now differs from its file
    ASSERT_TRUE(marked_unsaved(desk));
    const std::vector<std::string> made = desk.made_files(before);
    ASSERT_FALSE(made.empty()) << "no swap file while the program runs";

    GetParam().end(desk, desk.window());
    EXPECT_EQ(ended(desk), 1);
    const std::string said = desk.program_output();
    EXPECT_NE(said.find("unsaved work lost: ramp.smp"), std::string::npos) << said;
    EXPECT_TRUE(desk.made_files(before).empty()) << made.front() << " and the like outlived the program";
}

INSTANTIATE_TEST_SUITE_P(Ends, DeskXEnd, ::testing::ValuesIn(kEnds),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
