#include "views/windowowner.h"

#include "model/app.h"
#include "store/samples.h"
#include "store/state.h"

namespace {
constexpr int32_t kLowestRate = 1, kHighestRate = 99999;
}  // namespace

void clearwindows() {
    app.WindowSample[0] = app.WindowSample[1] = kNoSample;
    app.ActiveWindow = 1;
}

void showsample(int16_t w, int16_t s) { app.WindowSample[w] = s; }

void activatewindow(int16_t w) {
    app.ActiveWindow = w;
    app.Samplerate = store.SampleTable[app.WindowSample[w]].Header.Rate();
    requestpanel(kPanelValues);  // the panels show the rate
}

void setcurrentrate(int32_t rate) {
    app.Samplerate = rate < kLowestRate ? kLowestRate : rate > kHighestRate ? kHighestRate : rate;
}

void renumberwindows(int s) {
    for (int16_t& w : app.WindowSample) {
        if (smpsame(w, s))
            w = kClipboard;
        else if (w > s && w < kNoSample)
            --w;
    }
}
