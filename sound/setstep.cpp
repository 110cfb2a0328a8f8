// Brings Samplerate into the card's playback range: a faster sample skips source bytes,
// a slower one repeats them.
#include "driver/driver.h"
#include "model/app.h"
#include "model/config.h"
#include "sound/mixer.h"

void setstep() {
    if (config.maxplayrate <= 0) return;  // no card: nothing to play at
    if (app.Samplerate > config.maxplayrate) {
        zstate.zrate = uint16_t(config.maxplayrate);
        // The two lowest bits of the fraction stay 0, as the 32-bit formula gives them.
        zstate.zstep = uint32_t((int64_t(app.Samplerate) * 16384) / config.maxplayrate) * 4;
    } else if (app.Samplerate < config.minplayrate) {
        zstate.zrate = uint16_t(config.minplayrate);
        zstate.zstep = uint32_t((int64_t(app.Samplerate) * 65536) / config.minplayrate);
    } else {
        zstate.zrate = uint16_t(app.Samplerate);
        zstate.zstep = 0x10000;
    }
}
