// The window's caption: the active sample's file by its name, and its unsaved mark.
#include "core/caption.h"

#include <gtest/gtest.h>

#include "model/app.h"
#include "store/samples.h"
#include "store/state.h"

namespace {

TEST(Caption, NamesTheActiveSampleAndItsUnsavedMark) {
    struct Case {
        const char* file;
        bool modified;
        const char* caption;
    } cases[] = {
        {"kick.smp", false, "Korvante V3.0 - kick.smp"},
        {"kick.smp", true, "Korvante V3.0 - kick.smp *"},
        {"snd/E.SMP", true, "Korvante V3.0 - E.SMP *"},
        {"", true, "Korvante V3.0 *"},
    };
    for (const Case& c : cases) {
        store.SampleTable[1] = SampleSlot{};
        store.SampleTable[1].FileName = c.file;
        store.SampleTable[1].Modified = c.modified;
        app.WindowSample[1] = 1;
        app.ActiveWindow = 1;
        EXPECT_EQ(windowcaption(), c.caption) << c.file;
        app.WindowSample[1] = kNoSample;
        EXPECT_EQ(windowcaption(), "Korvante V3.0");
    }
    store.SampleTable[1] = SampleSlot{};
}

}  // namespace
