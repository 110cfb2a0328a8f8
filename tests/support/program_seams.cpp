// Every test program runs with the program's own dialogs, pump and drawers installed, as
// start-up installs them; a test that answers the dialogs itself installs its own.
#include <gtest/gtest.h>

#include "core/startup.h"

namespace {

struct ProgramSeams : ::testing::Environment {
    void SetUp() override { installseams(); }
};
[[maybe_unused]] ::testing::Environment* const seams = ::testing::AddGlobalTestEnvironment(new ProgramSeams);

}  // namespace
