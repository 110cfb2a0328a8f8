#include "edit/transport.h"

#include "driver/zstate.h"
#include "edit/area.h"
#include "edit/history.h"
#include "edit/viewscroll.h"
#include "gfx/mouse.h"
#include "gui/buttons.h"
#include "model/app.h"
#include "model/commands.h"
#include "model/config.h"
#include "model/dialogs.h"
#include "model/engine.h"
#include "sound/devicecheck.h"
#include "sound/digitizer.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"
#include "views/windows.h"

namespace {

// The commands that leave the sample being played alone, so the card plays on through them
// (and through their prompts): the transport itself, the view of the window, the cursor.
bool leavessoundalone(int16_t id) {
    switch (id) {
    case kCmdNone:
    case kCmdViewAll:
    case kCmdZoomArea:
    case kCmdUnzoom:
    case kCmdNothing:
    case kCmdScrollLeft:
    case kCmdScrollRight:
    case kCmdPos: return true;
    default: return id >= kCmdTransportFirst && id <= kCmdTransportLast;
    }
}

constexpr int32_t kColumns = kWindowColumns;
constexpr int64_t kHalfColumns = kColumns / 2;

int32_t zoomfor(int32_t span) {
    int64_t z = (int64_t(span) + kColumns - 1) / kColumns;
    return z < 1 ? 1 : int32_t(z);
}

void viewall(int sample) { smpshow(sample, 0, zoomfor(store.SampleTable[sample].Size)); }

void zoomarea(int sample) {
    const SampleSlot& s = store.SampleTable[sample];
    const int32_t zoom = zoomfor(s.AreaEnd - s.AreaStart);
    // 64 bits: Zoom x columns passes 31 bits near the largest Size.
    int64_t start = (s.AreaStart < 0 ? 0 : s.AreaStart) + (s.AreaEnd - int64_t(zoom) * kColumns - s.AreaStart) / 2;
    smpshow(sample, start < 0 ? 0 : int32_t(start), zoom);
}

// The window's redraw then finds where the view ends.
void unzoom(int sample) {
    const SampleSlot& s = store.SampleTable[sample];
    int64_t start = s.DispStart - kHalfColumns * s.Zoom, end = s.DispEnd + kHalfColumns * s.Zoom;
    const int32_t first = start < 0 ? 0 : int32_t(start), last = end > s.Size ? s.Size : int32_t(end);
    smpshow(sample, first, zoomfor(last - first));
}

// The rate checks of RECORD and ANALYZ: 0 when Samplerate is within the card's limits.
int ratecheck() {
    if (app.Samplerate < config.minrecrate) {
        msgbox("Minimum sampling rate is %liHz", long(config.minrecrate));
        return 1;
    }
    if (app.Samplerate > config.maxrecrate) {
        msgbox("Maximum sampling rate is %liHz", long(config.maxrecrate));
        return 1;
    }
    return 0;
}

// PLAY, RECORD and ANALYZ drawn up again.
void popout() {
    pointerhide();
    runbuttonsreset();
}

void stop(int16_t finish) {
    playstop(finish);
    // A recording's change ends with it.
    changeend();
    popout();
}

// -1 when not one of these ids.
int run(int16_t id, int16_t window, SampleSlot& s) {
    switch (id) {
    case kCmdViewAll: viewall(app.WindowSample[window]); break;
    case kCmdZoomArea: zoomarea(app.WindowSample[window]); break;
    case kCmdUnzoom: unzoom(app.WindowSample[window]); break;
    case kCmdScrollLeft: scrollthird(-1); return 0;
    case kCmdScrollRight: scrollthird(1); return 0;
    case kCmdNothing: return 0;
    case kCmdPos: {
        int32_t p = asknumber("Enter position (in bytes)", 0, s.Size);
        if (p != kNumberCancel) {
            smpsetpos(window, p);
            playfromcursor(window);
        }
        requestinfo(kInfoLines);
        return 0;
    }
    case kCmdAreaToLoop:
        changebegin(app.WindowSample[window], 0, 0, buttonname(id));
        drawloop(window);
        s.Header.setLoopStart(s.AreaStart < 0 ? 0 : s.AreaStart);
        s.Header.setLoopEnd(s.AreaStart < 0 ? 0 : s.AreaEnd);
        s.Header.setLoopSet(s.AreaStart >= 0);
        smpmodified(app.WindowSample[window]);
        drawloop(window);
        changeend();
        return 0;
    case kCmdLoopToArea:
        drawarea(window);
        s.AreaStart = s.Header.LoopSet() ? s.Header.LoopStart() : -1;
        s.AreaEnd = s.Header.LoopSet() ? s.Header.LoopEnd() : -1;
        drawarea(window);
        return 0;
    case kCmdPlay:
        if (zstate.zintson) playdevicecheck();
        // A refused PLAY must not stay drawn down.
        if (!playstart(window)) popout();
        return 0;
    case kCmdStop: stop(1); return 0;
    case kCmdHalt: stop(0); return 0;
    case kCmdRecord:
        if (app.WindowSample[window] == kClipboard)
            msgbox("Can't digitize to clipboard.");
        else if (!inputdevicecheck())
            popout();
        else if (!ratecheck() && recordstart(window)) {
            // The step stays open until the recording stops.
            changebegin(app.WindowSample[window], 0, kToEnd, buttonname(id));
            forgetpause();
        }
        return 0;
    case kCmdAnalyze:
        if (!inputdevicecheck())
            popout();
        else if (!ratecheck() && analyzestart())
            forgetpause();
        return 0;
    default: return -1;
    }
    requestwindows(kRedrawActive);
    requestinfo(kInfoLines);
    return 0;
}

}  // namespace

int transportcommand(int16_t id, int16_t) {
    int16_t window = app.ActiveWindow;
    if (app.WindowSample[window] == kNoSample) {
        msgbox("Can't modify an empty sample.");
        return 0;
    }
    if (engine.sndactive && !leavessoundalone(id) && stopsound() == Stopped::Abandon) return 0;
    if (areacommand(id) >= 0) return 0;
    if (run(id, window, store.SampleTable[app.WindowSample[window]]) < 0) return -1;
    vmtrimcurrent();
    return 0;
}
