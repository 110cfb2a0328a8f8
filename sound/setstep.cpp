// Brings Samplerate into the card's playback range: a faster sample skips source bytes,
// a slower one repeats them.
#include "core/state.h"
#include "driver/driver.h"
#include "sound/mixer.h"

// A step of 0 would never move through the sample: a rate below 1 Hz plays at 1 Hz.
constexpr int32_t kSlowestRate = 1;

void setstep() {
    if (maxplayrate <= 0) return;  // no card: nothing to play at
    int32_t rate = Samplerate < kSlowestRate ? kSlowestRate : Samplerate;
    if (rate > maxplayrate) {
        zstate.zrate = uint16_t(maxplayrate);
        // The two lowest bits of the fraction stay 0, as the 32-bit formula gives them.
        zstate.zstep = uint32_t((int64_t(rate) * 16384) / maxplayrate) * 4;
    } else if (rate < minplayrate) {
        zstate.zrate = uint16_t(minplayrate);
        zstate.zstep = uint32_t((int64_t(rate) * 65536) / minplayrate);
    } else {
        zstate.zrate = uint16_t(rate);
        zstate.zstep = 0x10000;
    }
}
