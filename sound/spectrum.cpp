// The spectrum analyzer: seven bars of 16 rows from the band peaks, which the clock decays.
#include "driver/driver.h"
#include "gfx/attributes.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "model/app.h"
#include "sound/scopeview.h"

namespace {
constexpr int kShownBands = 7;
constexpr int kRows = 16;
// How far each peak falls at every step of the analyzer: one row of the bars.
constexpr uint8_t kPeakFall = 16;
}  // namespace

void spectrumpanel() {
    if (app.SelectedPanel != kPanelSpectrum) return;
    textpos(52, 44);
    putstr("Digital Spectrum Analyzer", kAttrText);
    textpos(52, 52);
    putstr(" 08 07 06 05 04 03 02    ", kAttrText);
    zlowerpeaks(255);
    spectrumbars();
}

void spectrumview(int32_t p) {
    zbands(zstate.zbuffer, p);
    spectrumbars();
}

// A peak of 32..47 lights the bottom row; at most 14 rows light.
void spectrumbars() {
    if (app.SelectedPanel != kPanelSpectrum) return;
    for (int b = 0; b < kShownBands; ++b) {
        int h = kRows - zstate.zpeaks[b] / 16;
        if (h < 0) h = 0;
        if (h > kRows) h = kRows;
        int16_t x = int16_t(424 + 24 * b);
        for (int j = kRows - 1; j >= 0; --j) {
            int16_t colour = j > h ? 14 : 1;
            hline(x, int16_t(x + 15), int16_t(368 + 3 * j), colour);
            hline(x, int16_t(x + 15), int16_t(369 + 3 * j), colour);
        }
    }
}

void peakdecay() { zlowerpeaks(kPeakFall); }
