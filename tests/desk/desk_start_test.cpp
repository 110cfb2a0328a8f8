// The window program on a sound server: every start gets through the card's check, however
// late the server begins to take the sound.
#include <gtest/gtest.h>
#include <signal.h>

#include "support/desk.h"

namespace {

constexpr int kStarts = 20;

TEST(DeskStart, EveryStartPassesTheCardCheck) {
    testsupport::Desk desk;
    ASSERT_TRUE(desk.ok()) << desk.error();
    int windows = 0;
    for (int i = 0; i < kStarts; ++i) {
        ASSERT_TRUE(desk.start_program({"--scale", "1"}));
        if (desk.wait_window()) ++windows;
        desk.stop_program(SIGKILL);
    }
    std::string said = desk.program_output();
    EXPECT_EQ(windows, kStarts) << said;
    EXPECT_EQ(said.find("FATAL"), std::string::npos) << said;
}

}  // namespace
