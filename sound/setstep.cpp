// Brings Samplerate into the card's playback range: a faster sample skips source bytes,
// a slower one repeats them.
#include "driver/driver.h"
#include "model/app.h"
#include "model/config.h"
#include "sound/mixer.h"

// A step of 0 would never move through the sample: a rate below 1 Hz plays at 1 Hz.
constexpr int32_t kSlowestRate = 1;

void setstep() {
    if (config.maxplayrate <= 0) return;  // no card: nothing to play at
    int32_t rate = app.Samplerate < kSlowestRate ? kSlowestRate : app.Samplerate;
    if (rate > config.maxplayrate) {
        // The two lowest bits of the fraction stay 0, as the 32-bit formula gives them.
        zsetrate(uint16_t(config.maxplayrate), uint32_t((int64_t(rate) * 16384) / config.maxplayrate) * 4);
    } else if (rate < config.minplayrate) {
        zsetrate(uint16_t(config.minplayrate), uint32_t((int64_t(rate) * 65536) / config.minplayrate));
    } else {
        zsetrate(uint16_t(rate), kUnsteppedRate);
    }
}
