// The spectrum analyzer's band measure: per band the difference of samples D apart, taken
// every 2 D samples, summed over N pairs; halved bytes keep the sums within 16 bits.
#include "driver/driver.h"

namespace {

struct Band {
    int16_t stride, pairs, windows, step;
};

// Band b answers to the frequency rate / (2 stride).
constexpr Band kBands[7] = {{64, 8, 8, 4},  {32, 16, 16, 4}, {16, 16, 16, 2}, {8, 16, 16, 2},
                            {4, 32, 32, 1}, {2, 32, 32, 1},  {1, 32, 32, 1}};

}  // namespace

void zbands(const uint8_t* buffer, int32_t p) {
    uint16_t s = uint16_t(p & kRingMask);
    for (int b = 0; b < 7; ++b) {
        const Band& band = kBands[b];
        for (int w = 0; w < band.windows; ++w) {
            int16_t sum = 0;
            uint16_t t = s;
            for (int n = 0; n < band.pairs; ++n) {
                int16_t x = int16_t(buffer[t] / 2);
                t = uint16_t((t - band.stride) & kRingMask);
                int16_t y = int16_t(buffer[t] / 2);
                t = uint16_t((t - band.stride) & kRingMask);
                sum = int16_t(sum + x - y);
            }
            int32_t v = (sum < 0 ? -sum : sum) * 2 / band.pairs;
            if (v > 255) v = 255;
            if (v > zstate.zpeaks[b]) zstate.zpeaks[b] = uint8_t(v);
            s = uint16_t((s - band.step) & kRingMask);
        }
    }
}

void zlowerpeaks(uint8_t step) {
    for (uint8_t& peak : zstate.zpeaks) peak = peak >= step ? uint8_t(peak - step) : 0;
}
