// Every test program runs with the program's own dialogs, pump and drawers installed, as
// start-up installs them. The programs built with KORVANTE_TESTS_ANSWER_DIALOGS answer the
// dialogs from the test's script instead (tests/support/dialog_script.h).
#include <gtest/gtest.h>

#include "core/startup.h"
#include "support/dialog_script.h"

namespace {

struct ProgramSeams : ::testing::Environment {
    void SetUp() override {
        installseams();
#ifdef KORVANTE_TESTS_ANSWER_DIALOGS
        set_dialogs(&dialogs);
#endif
    }
};
[[maybe_unused]] ::testing::Environment* const seams = ::testing::AddGlobalTestEnvironment(new ProgramSeams);

}  // namespace
