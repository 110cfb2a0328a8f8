// The unsaved mark follows undo and redo: back at the state last saved there is nothing to
// save, and a step away from it is unsaved work again.
#include <gtest/gtest.h>

#include "e2e/undo_flow.h"

namespace {

using namespace flow;
using namespace undoflow;

std::string memorybox(const testsupport::Image& image, int entry) { return image_text(image, 45, 81 + entry, 12); }

TEST(UndoMarkFlow, TheMarkFollowsTheStateLastSaved) {
    const std::string save = key('s') + "wait 100\n" + key('y') + "wait 300\n";
    struct Case {
        const char* name;
        std::string steps;
        bool marked;
    } cases[] = {
        {"reversed", kReverse, true},
        {"reversed, undone", kReverse + kUndo, false},
        {"reversed, undone, redone", kReverse + kUndo + kRedo, true},
        {"reversed twice, undone once", kReverse + kHalfVolume + kUndo, true},
        {"reversed, saved, halved, undone", kReverse + save + kHalfVolume + kUndo, false},
        {"reversed, saved, undone", kReverse + save + kUndo, true},
        {"reversed, saved, undone, redone", kReverse + save + kUndo + kRedo, false},
        {"rate, undone", key('?') + answer("8000") + kUndo, false},
        {"loop from the area, undone", area(100, 2000) + button(kCmdAreaToLoop) + "wait 100\n" + kUndo, false},
        {"pasted zeros, undone", position(200) + key('X') + answer("500") + kUndo, false},
        {"cut, undone", area(100, 2000) + key('c') + "wait 200\n" + kUndo, false},
        {"halved, undone", button(kCmdHalve) + "wait 200\n" + kUndo, false},
        {"saved twice, undone twice, redone once", kReverse + save + kHalfVolume + save + kUndo + kUndo + kRedo, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("kick.smp", noise(3000));
        auto r = run_script(dir, "wait 100\n" + c.steps + "wait 100\nshot after.png\n", {"kick.smp"});
        ASSERT_EQ(r.exit_code, 0) << c.name << r.output;
        EXPECT_EQ(memorybox(shot(dir, "after.png"), 1), c.marked ? "kick.smp   *" : "kick.smp    ") << c.name;
    }
}

}  // namespace
