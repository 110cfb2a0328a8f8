// The steps of a removed sample go with it, while those of the others follow their samples
// down the table.
#include <gtest/gtest.h>

#include "e2e/undo_flow.h"
#include "model/commands.h"

namespace {

using namespace flow;
using namespace undoflow;

const std::string kAway = "mouse 600 780 0\nwait 100\n";

// Loaded in this order, a.smp shows in the lower window and b.smp in the upper.
const std::string kOnA = key(']'), kOnB = key('[');
// The memory box row and its REMOVE button.
std::string removal(int sample) { return memoryrow(sample) + click(77, 85) + yes(); }

struct TwoSamples {
    std::string a, b;  // a.smp and b.smp as saved
    std::string status;
};

TwoSamples runtwo(const std::string& steps) {
    TempDir dir;
    dir.write("a.smp", noise(40000));
    dir.write("b.smp", noise(50000).substr(7000));
    auto r = run_script(dir, steps + kAway + "shot after.png\n" + saveover(1) + saveover(2), {"a.smp", "b.smp"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    return TwoSamples{savedfile(dir.file("a.smp")), savedfile(dir.file("b.smp")),
                      image_text(shot(dir, "after.png"), 46, 58, 31)};
}

TEST(UndoRemovalFlow, ARemovedSampleTakesItsStepsAndTheOthersFollowTheirSamplesDown) {
    // A is removed after a change to B: B moves to slot 1 and its step with it.
    const std::string kept = runtwo(removal(1)).b;
    const TwoSamples followed = runtwo(kOnB + kReverse + removal(1) + kUndo);
    EXPECT_EQ(followed.status.substr(0, 21), "Undo: Reverse (b.smp)") << followed.status;
    ASSERT_FALSE(kept.empty());
    EXPECT_TRUE(followed.b == kept) << "B, saved from slot 1, is as it was";

    // B is removed after changes to A and B: only A's step is left.
    const std::string original = runtwo("").a;
    ASSERT_FALSE(original.empty());
    const TwoSamples dropped = runtwo(kOnA + kReverse + kOnB + kReverse + removal(2) + kUndo + kUndo);
    EXPECT_TRUE(dropped.a == original);
    EXPECT_EQ(dropped.status.substr(0, 16), "Nothing to undo.") << dropped.status;
}

}  // namespace
