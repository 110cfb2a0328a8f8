// The status panel right of the transport buttons: Memory, Debug, Debug2, Vars, a blank one,
// Scope and Spectr, chosen by SelectedPanel.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "driver/zstate.h"
#include "gfx/attributes.h"
#include "gfx/draw.h"
#include "gfx/scope.h"
#include "gfx/text.h"
#include "gui/decimal.h"
#include "model/app.h"
#include "model/config.h"
#include "model/dialogs.h"
#include "sound/scopeview.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"
#include "views/screen.h"
#include "views/windowowner.h"

namespace {

constexpr int16_t kTextColumn = 53;

template <typename... Args>
void text(int16_t row, uint8_t attribute, const char* format, Args... args) {
    textpos(kTextColumn, row);
    printat(attribute, format, args...);
}

// A figure in the largest of K, M and G that keeps it to four digits (G past that).
std::string memoryfigure(int64_t bytes) {
    constexpr int64_t kFieldLimit = 10000;
    constexpr const char* kUnits = "KMG";
    int64_t value = bytes / 1024;
    int unit = 0;
    for (; unit < 2 && value >= kFieldLimit; ++unit) value /= 1024;
    char figure[24];
    std::snprintf(figure, sizeof figure, "%4lli%c", static_cast<long long>(value), kUnits[unit]);
    return figure;
}

// Free and all there is: Total everywhere chunks can go (the machine's memory taken for
// samples, EMS and the disk), then the disk under the swap file and EMS on their own; "Free"
// is the share that chunks can still take.
void memorypanel() {
    int percent = store.VmSize.Total > 0 ? int(vmusable() * 100 / store.VmSize.Total) : 0;
    text(45, kAttrText, "  Free: %2i%%  ", percent);
    auto line = [](int16_t row, const char* name, int64_t free, int64_t size) {
        text(row, kAttrText, "%s%s/%s)", name, memoryfigure(free).c_str(), memoryfigure(size).c_str());
    };
    line(47, "(Total: ", store.VmFree.Total, store.VmSize.Total);
    line(48, " (Disk: ", store.VmFree.Disk, store.VmSize.Disk);
    line(49, "  (EMS: ", store.VmFree.Ems, store.VmSize.Ems);
    text(51, kAttrText, "Samplerate: %li Hz    ", long(app.Samplerate));
}

// The cache line split over the rows right of the chunk's fields: its prefix, then one
// buffer (Chunk, Uses, Lock) a row.
void cachelines() {
    constexpr size_t kPrefix = 10, kEntry = 12;
    std::string line = chunkdebug();
    textpos(64, 46);
    putstrn(int16_t(kPrefix), line.c_str(), kAttrText);
    for (int b = 0; b < kCacheBuffers && kPrefix + kEntry * size_t(b) < line.size(); ++b) {
        textpos(64, int16_t(47 + b));
        putstrn(int16_t(kEntry), line.c_str() + kPrefix + kEntry * size_t(b), kAttrText);
    }
}

// PREV and NEXT move panelindex without bounds: an index outside the tables shows no values,
// and the values of the entry shown before are wiped.
void blankfields(int16_t first, int16_t last) {
    for (int16_t row = first; row <= last; ++row) text(row, kAttrText, "%11s", "");
}

void debugpanel(int k) {
    text(45, kAttrText, "Chunk %i:", k);
    if (k < 0 || size_t(k) >= store.ChunkTable.size()) {
        blankfields(47, 50);
    } else {
        const chunk& c = store.ChunkTable[size_t(k)];
        text(47, kAttrText, "Where:%i", c.Where);
        text(48, kAttrText, " Segm:%04X", c.Segm);
        text(49, kAttrText, " Next:%i", c.Next);
        text(50, kAttrText, " Prev:%i", c.Prev);
    }
    cachelines();
}

void debug2panel(int k) {
    text(45, kAttrText, "Sample %i:", k);
    if (k < 0 || k > kNoSample) {
        blankfields(47, 48);
    } else {
        text(47, kAttrText, "FChunk:%i", store.SampleTable[k].FChunk);
        text(48, kAttrText, "  Zoom:%i", store.SampleTable[k].Zoom);
    }
    text(51, kAttrText, "zintson:%i zsndena:%i ", zstate.zintson, zstate.zsndena);
    text(52, kAttrText, "zdebug:%i ", zstate.zdebug);
}

int16_t varsline() {
    if (view.panelindex < 0) view.panelindex = 0;
    if (view.panelindex > 2) view.panelindex = 2;
    return view.panelindex;
}

void varspanel() {
    int16_t line = varsline();
    auto attr = [line](int16_t n) { return line == n ? kAttrVarsLine : kAttrText; };
    text(45, attr(0), "Samplerate: %li Hz    ", long(app.Samplerate));
    text(47, attr(1), " Mixvol/paste: %i%%  ", switches.mixvolpaste);
    text(48, attr(2), "Mixvol/sample: %i%%  ", switches.mixvolsample);
}

void scopepanel() {
    drawpanel(52, 44, 76, 52, 8);
    hline(416, 607, 392, 15);
    scopeclear();
    scopetitle();
    scopeview(-1);
}

// The step of kind -4..-1, 1..4 in the given table of eight; 0 for any other kind.
int32_t step(int16_t kind, const int32_t (&steps)[8]) {
    if (kind >= -4 && kind <= -1) return steps[kind + 4];
    if (kind >= 1 && kind <= 4) return steps[kind + 3];
    return 0;
}

constexpr int32_t kPercentSteps[8] = {-50, -10, -5, -1, 1, 5, 10, 50};
constexpr int32_t kRateSteps[8] = {-1000, -100, -10, -1, 1, 10, 100, 1000};

int32_t limit(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

// A mixing volume: asked for with kVarsAsk, else stepped from volume; none when the answer was
// empty.
std::optional<int16_t> adjustvolume(int16_t volume, int16_t kind, const char* question) {
    int32_t v = volume;
    if (kind == kVarsAsk) {
        const char* answer = askstring("%s", question);
        if (!*answer) return std::nullopt;
        v = decimalvalue(answer);
    } else {
        v += step(kind, kPercentSteps);
    }
    return int16_t(limit(v, 0, 999));
}

bool adjustrate(int16_t kind) {
    int32_t v = app.Samplerate;
    if (kind == kVarsAsk) {
        const char* answer = askstring("Enter samplerate:");
        if (!*answer) return false;
        v = decimalvalue(answer);
    } else {
        v = int32_t(int64_t(v) + step(kind, kRateSteps));
    }
    setcurrentrate(v);
    int16_t s = app.WindowSample[app.ActiveWindow];
    setsamplerate(s, app.Samplerate);
    return true;
}

}  // namespace

void panelfirst() { view.panelindex = 0; }
void panelstep(int16_t by) { view.panelindex = int16_t(view.panelindex + by); }

void panelview(int16_t how) {
    if (how == 255) drawpanel(52, 44, 76, 52, 8);
    switch (app.SelectedPanel) {
    case kPanelMemory: memorypanel(); break;
    case kPanelDebug: debugpanel(view.panelindex); break;
    case kPanelDebug2: debug2panel(view.panelindex); break;
    case kPanelVars: varspanel(); break;
    case kPanelScope: scopepanel(); break;
    case kPanelSpectrum: spectrumpanel(); break;
    default: break;
    }
}

Adjusted varsadjust(int16_t kind) {
    if (app.SelectedPanel == kPanelVars) {
        bool answered = true;
        switch (varsline()) {
        case 0: answered = adjustrate(kind); break;
        case 1:
            if (auto paste = adjustvolume(switches.mixvolpaste, kind, "Enter mixing volume for block to be mixed:"))
                setmixvolumes(*paste, switches.mixvolsample);
            else
                answered = false;
            break;
        default:
            if (auto own = adjustvolume(switches.mixvolsample, kind,
                                        "Enter mixing volume for sample to which block will be mixed:"))
                setmixvolumes(switches.mixvolpaste, *own);
            else
                answered = false;
            break;
        }
        if (!answered) return Adjusted::Unanswered;
    }
    requestinfo(kInfoTitles);
    requestpanel(kPanelValues);
    return Adjusted::Done;
}
