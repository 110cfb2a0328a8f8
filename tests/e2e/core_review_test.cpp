// The application core driven through the running program: command results, pauses and the
// memory box commands.
#include <gtest/gtest.h>

#include "support/screen_text.h"
#include "support/script_run.h"

namespace {

using testsupport::cell;
using testsupport::image_shows;
using testsupport::run_script;
using testsupport::shot;
using testsupport::TempDir;

void writetone(const TempDir& dir) {
    std::string tone;
    for (int i = 0; i < 20000; ++i) tone += char(i % 50 < 25 ? 228 : 28);
    dir.write("tone.smp", tone);
}

// PLAY, then SampleRate pauses it (and it plays on afterwards), then RECORD: the recording
// must not be ended at once by the resumption of the paused playing.
TEST(CoreReview, RecordAfterAPausedPlayingKeepsRecording) {
    TempDir dir;
    writetone(dir);
    auto r = run_script(
        dir, "key 32\nwait 200\nkey 63\ntype 13000\nkey 13\nwait 200\nkey 114\nwait 500\nshot rec.png\n", {"tone.smp"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(image_shows(shot(dir, "rec.png"), "waiting for input signal"));
}

}  // namespace
