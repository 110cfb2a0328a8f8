// The digitizer's pump: follows the card's write position with the input scope, waits for a
// signal if asked to, and copies the arrived input into the sample's chunks.
#include <cstring>

#include "driver/driver.h"
#include "gfx/attributes.h"
#include "gfx/mouse.h"
#include "gui/buttons.h"
#include "model/app.h"
#include "model/config.h"
#include "model/dialogs.h"
#include "sound/digitizer.h"
#include "sound/engine.h"
#include "sound/mixer.h"
#include "sound/scopeview.h"
#include "store/vm.h"

namespace {

constexpr int kSoundChannel = 3;
// The distance kept behind the card, and the most taken in one call.
constexpr int32_t kDistance = 512;
constexpr int32_t kMostPerCall = 4096;
// The signal test: more than 3 of 16 bytes further than 4 steps from the silence level.
constexpr int kWindow = 16;
constexpr uint16_t kLastWindowStart = 0x3FEE;
constexpr uint8_t kQuietLow = 0x7C, kQuietHigh = 0x84;
constexpr int kLoudNeeded = 4;

// The input scope shows 384 bytes behind the card, catching up 128 bytes a call.
void followscope() {
    int32_t dma = zstate.zdmapos;
    int32_t d = dma - soundengine.scopepos;
    if (d < -1024 || d > 1024) soundengine.scopepos = uint16_t((dma - 384) & kRingMask);
    if (dma > soundengine.scopepos || (dma < 4000 && soundengine.scopepos > 12000)) {
        d = dma - soundengine.scopepos;
        soundengine.scopepos = uint16_t((d < -256 || d > 256 ? dma - 384 : soundengine.scopepos + 128) & kRingMask);
        if (app.SelectedPanel == kPanelScope && !app.DialogOpen) scopeview(soundengine.scopepos);
    }
}

void drop(int32_t count) { zadvance(uint16_t(count)); }

bool signalat(uint16_t start) {
    int loud = 0;
    for (int i = 0; i < kWindow; ++i) {
        uint8_t b = zstate.zbuffer[start + i];
        if (b < kQuietLow || b > kQuietHigh) ++loud;
    }
    return loud >= kLoudNeeded;
}

void showprogressline() {
    int32_t seconds = app.Samplerate > 0 ? soundengine.playpos / app.Samplerate : 0;
    statusline("%6li bytes digitized (%li.%02li) ", long(soundengine.playpos), long(seconds / 60), long(seconds % 60));
}

// Copies in runs that end at chunk ends and at the ring's end.
void keeprun(int32_t rem) {
    while (rem > 0) {
        int32_t count = 0;
        uint8_t* target = chunkaccess(kSoundChannel, soundengine.playsmp, soundengine.playpos, &count, Access::Write);
        if (!target) {
            // The STOP command: the recording keeps what it has.
            soundengine.soundpaused = 0;
            soundstop(1);
            pointerhide();
            runbuttonsreset();
            msgbox("Out of memory while digitizing!");
            return;
        }
        int32_t k = count < rem ? count : rem;
        int32_t toend = kDmaBufferBytes - zstate.zwritepos;
        if (k > toend) k = toend;
        std::memcpy(target, zstate.zbuffer + zstate.zwritepos, size_t(k));
        drop(k);
        soundengine.playpos += k;
        rem -= k;
    }
}

}  // namespace

void digipump() {
    zupdate();
    followscope();
    int32_t want = ((zstate.zdmapos - zstate.zwritepos) & kRingMask) - kDistance;
    if (want < kDistance) return;
    if (want > kMostPerCall) want = kMostPerCall;
    if (switches.debugmode)
        statusline("CNT:%-4i DMA:%5i  WRT:%5i  ", int(want), int(zstate.zdmapos), int(zstate.zwritepos));
    if (!view.windowbusy) pointershow();
    if (soundengine.analyzing) {
        drop(want);
        return;
    }
    if (soundengine.waitsignal && switches.digwait) {
        // Only the 16 bytes at the read position are examined; the rest of the block is dropped.
        if (zstate.zwritepos < kLastWindowStart && signalat(zstate.zwritepos)) {
            soundengine.waitsignal = 0;
            return;
        }
        statusline("waiting for input signal ");
        drop(want);
        return;
    }
    showprogressline();
    keeprun(want);
}
