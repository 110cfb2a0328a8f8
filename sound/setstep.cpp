// Brings Samplerate into the card's playback range: a faster sample skips source bytes,
// a slower one repeats them.
#include "core/state.h"
#include "driver/driver.h"
#include "sound/mixer.h"

void setstep() {
    if (maxplayrate <= 0) return;  // no card: nothing to play at
    if (Samplerate > maxplayrate) {
        zstate.zrate = uint16_t(maxplayrate);
        // The two lowest bits of the fraction stay 0, as the 32-bit formula gives them.
        zstate.zstep = uint32_t((int64_t(Samplerate) * 16384) / maxplayrate) * 4;
    } else if (Samplerate < minplayrate) {
        zstate.zrate = uint16_t(minplayrate);
        zstate.zstep = uint32_t((int64_t(Samplerate) * 65536) / minplayrate);
    } else {
        zstate.zrate = uint16_t(Samplerate);
        zstate.zstep = 0x10000;
    }
}
