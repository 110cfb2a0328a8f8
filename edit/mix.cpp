#include "edit/mix.h"

#include <algorithm>

#include "edit/blockruns.h"
#include "edit/mixbytes.h"
#include "model/app.h"
#include "model/config.h"
#include "model/dialogs.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"

namespace {

// The internal mix's volumes, both in percent: an even blend, whatever the Vars panel says.
constexpr int kInternalMixVolume = 50;

// Mixes the clipboard into the sample at Pos, in runs of what both chunks still hold, at the
// volumes given in percent. The bytes mixed past the sample's end are stored but lie outside
// it: with no memory for them the sample is mixed all the same.
int mixrun(int sample, int paste, int own) {
    const int32_t n = store.SampleTable[kClipboard].Size;
    const int32_t at = store.SampleTable[sample].Pos, size = store.SampleTable[sample].Size;
    // Stopped, the runs done are mixed, the rest as it was.
    Reports reports{"Processing...\n%i%% done", kAborted};
    for (int32_t done = 0; done < n;) {
        if (!reports.at(int(int64_t(done + 1) * 100 / n))) return -1;
        int32_t left_c, left_s;
        uint8_t* c = chunkaccess(1, kClipboard, done, &left_c);
        uint8_t* s = chunkaccess(2, sample, at + done, &left_s, Access::Write);
        if (!s && at + done >= size) break;
        if (!s) {
            // The runs done are mixed, the rest as it was.
            showprogress("%s", done == 0 ? kOutOfMemoryUnchanged : kOutOfMemoryAborted);
            return -1;
        }
        int32_t run = std::min({left_c, left_s, n - done});
        mixbytes(s, c, run, own, paste);
        done += run;
    }
    return 0;
}

}  // namespace

int mix(int16_t arg) {
    if (store.SampleTable[kClipboard].Size == 0) {
        msgbox("Nothing in clipboard to mix.");
        return -1;
    }
    int sample = app.WindowSample[app.ActiveWindow];
    smpmodified(sample);
    int result;
    if (arg == kMixInternal) {
        store.SampleTable[sample].Pos = 0;
        result = mixrun(sample, kInternalMixVolume, kInternalMixVolume);
    } else {
        result = mixrun(sample, switches.mixvolpaste, switches.mixvolsample);
    }
    if (result < 0) return result;
    redrawsample(sample);
    smpview(sample);
    closeprogress();
    return 0;
}
