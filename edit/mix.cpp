#include "edit/mix.h"

#include <algorithm>

#include "core/state.h"
#include "gfx/keyboard.h"
#include "gui/dialogs.h"
#include "pc/keyboard.h"
#include "store/samples.h"
#include "store/vm.h"

int16_t mixvolpaste = 100, mixvolsample = 100;

namespace {

// Mixes the clipboard into the sample at Pos, in runs of what both chunks still hold.
int mixrun(int sample) {
    const int32_t n = SampleTable[kClipboard].Size;
    const int32_t at = SampleTable[sample].Pos;
    const int paste = mixvolpaste, own = mixvolsample;
    for (int32_t done = 0; done < n;) {
        showprogress("Processing...\n%i%% done", int(int64_t(done + 1) * 100 / n));
        if (pc::bios_keyready() && getkey() == 27) {
            msgbox("Operation aborted.\nSample may be partially corrupted!");
            return -1;
        }
        int32_t left_c, left_s;
        uint8_t* c = chunkaccess(1, kClipboard, done, &left_c);
        uint8_t* s = chunkaccess(2, sample + kWrite, at + done, &left_s);
        if (!s) {
            showprogress("Out of memory!\nOperation aborted.\nSample may be partially corrupted!");
            return -1;
        }
        int32_t run = std::min({left_c, left_s, n - done});
        for (int32_t i = 0; i < run; ++i) {
            int y = (s[i] - 128) * own / 100 + (c[i] - 128) * paste / 100;
            s[i] = uint8_t(std::clamp(y, -128, 127) + 128);
        }
        done += run;
    }
    return 0;
}

}  // namespace

int mix(int16_t arg) {
    if (SampleTable[kClipboard].Size == 0) {
        msgbox("Nothing in clipboard to mix.");
        return -1;
    }
    int sample = WindowSample[ActiveWindow];
    smpmodified(sample);
    int result;
    if (arg == kMixInternal) {
        int16_t paste = mixvolpaste, own = mixvolsample;
        mixvolpaste = mixvolsample = 50;
        SampleTable[sample].Pos = 0;
        result = mixrun(sample);
        mixvolpaste = paste, mixvolsample = own;
    } else {
        result = mixrun(sample);
    }
    if (result < 0) return result;
    if (smpsame(WindowSample[0], sample)) WindowDirty |= 2;
    if (smpsame(WindowSample[1], sample)) WindowDirty |= 4;
    smpview(sample);
    closeprogress();
    return 0;
}
