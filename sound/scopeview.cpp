// The scope: an XOR trace of 192 ring bytes, optionally locked on to a repeating wave, and a
// level meter that holds the extremes, sinks back a step per call and flashes its end marks.
#include "sound/scopeview.h"

#include "driver/zstate.h"
#include "gfx/attributes.h"
#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/scope.h"
#include "gfx/state.h"
#include "gfx/text.h"
#include "gfx/video.h"
#include "gui/buttons.h"
#include "model/app.h"
#include "model/config.h"
#include "model/engine.h"
#include "sound/mixer.h"

ScopeMeter meter;

namespace {

constexpr int kRefPoints = 16;
constexpr int kRefSpacing = 4;
constexpr int kCandidates = 128;
constexpr int32_t kLastCandidate = 0x3FD4;

uint8_t ringat(int32_t offset) { return zstate.zbuffer[offset & kRingMask]; }

// The offset from p on whose 16 points lie closest to the reference; the reference then
// moves half-way towards them, its first point also half-way to the midline.
int32_t trigger(int32_t p) {
    int32_t best = 9999, q = p;
    for (int32_t c = p; c < p + kCandidates && c <= kLastCandidate; ++c) {
        int32_t d = 0;
        for (int i = 0; i < kRefPoints; ++i) {
            int32_t diff = ringat(c + kRefSpacing * i) - meter.scoperef[i];
            d += diff < 0 ? -diff : diff;
        }
        if (d < best) {
            best = d;
            q = c;
        }
    }
    for (int i = 0; i < kRefPoints; ++i)
        meter.scoperef[i] = uint8_t((meter.scoperef[i] + ringat(q + kRefSpacing * i)) / 2);
    meter.scoperef[0] = uint8_t((meter.scoperef[0] + 128) / 2);
    return q;
}

void levelmeter() {
    if (gfx.trace.tracelow < meter.scopelow) meter.scopelow = gfx.trace.tracelow;
    if (gfx.trace.tracehigh > meter.scopehigh) meter.scopehigh = gfx.trace.tracehigh;
    int16_t colour = 14;
    if (meter.scopelow == 0 || meter.scopehigh == 63) {
        colour = 13;
        meter.scopeclip = 4;
    }
    fillbox(611, 361, 612, int16_t(360 + meter.scopelow), 0);
    fillbox(611, int16_t(360 + meter.scopehigh), 612, 422, 0);
    fillbox(611, int16_t(360 + meter.scopelow), 612, int16_t(360 + meter.scopehigh), colour);
    if (meter.scopehigh > 32) --meter.scopehigh;
    if (meter.scopelow < 32) ++meter.scopelow;
    int16_t marks = 13;
    if (meter.scopeclip != 0) {
        marks = 4;
        --meter.scopeclip;
    }
    hline(610, 612, 360, marks);
    hline(610, 612, 423, marks);
}

}  // namespace

void scopemeterreset() {
    meter.scopelow = meter.scopehigh = 32;
    meter.scopeclip = 0;
}

void scopeview(int32_t p) {
    if (scrollbuttonsheld()) return;
    if (gfx.video.pointerx > 396 && gfx.video.pointery > 336 && gfx.video.pointery < 427) pointerhide();
    if (p == -1) {
        scopemeterreset();
        scopelevelreset();
    } else {
        p &= kRingMask;
        if (switches.scopehold) p = trigger(p);
        scopetrace(zstate.zbuffer, uint16_t(p));
    }
    levelmeter();
}

void scopetitle() {
    if (app.SelectedPanel != kPanelScope) return;
    textpos(53, 44);
    const char* format = engine.recording   ? "Input sound scope: %s "
                         : engine.sndactive ? "Output sound scope: %s "
                                            : "Sound scope: %s       ";
    printat(kAttrText, format, "");
}
