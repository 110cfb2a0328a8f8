#include "files/rates.h"

#include <algorithm>

#include "model/dialogs.h"

bool rateheld(const SoundFormat& f, int32_t rate) {
    if (f.maxrate == 0) return true;  // the file has no rate to hold
    bool fine = rate >= kLowestRate && rate <= f.finerate;
    bool coarse = rate > f.finerate && rate <= f.maxrate && rate % kCoarseRateStep == 0;
    if (fine || coarse) return true;
    if (f.finerate == f.maxrate)
        msgbox("Not saved: %s holds rates of %li to %li Hz, not %li Hz.", f.name, long(kLowestRate), long(f.maxrate),
               long(rate));
    else
        msgbox("Not saved: %s holds rates of %li to %li Hz\nand multiples of %li Hz up to %li Hz, not %li Hz.", f.name,
               long(kLowestRate), long(f.finerate), long(kCoarseRateStep), long(f.maxrate), long(rate));
    return false;
}

int32_t readrate(int64_t rate, const char* path) {
    int32_t held = int32_t(std::clamp<int64_t>(rate, kLowestRate, INT32_MAX));
    if (held != rate)
        msgbox("%s gives a rate of %lli Hz:\nloaded at %li Hz.", path, static_cast<long long>(rate), long(held));
    return held;
}
