#include "edit/editchange.h"

#include <algorithm>

#include "edit/clipboard.h"
#include "edit/effects.h"
#include "edit/history.h"
#include "gui/buttons.h"
#include "model/app.h"
#include "model/commands.h"
#include "store/samples.h"
#include "store/state.h"

namespace {

struct Range {
    int32_t first = 0, last = 0;  // last one past the final byte
};

// The area's bytes, or none.
Range area(const SampleSlot& s) {
    int32_t a, e;
    return areabytes(s, &a, &e) ? Range{a, e + 1} : Range{};
}

// An effect works on its area, both ends included, or on the whole sample.
Range effectrange(int16_t id, const SampleSlot& s) {
    if (s.AreaStart == -1) return Range{0, kToEnd};
    Range r{std::min(s.AreaStart, s.AreaEnd), std::max(s.AreaStart, s.AreaEnd) + 1};
    if (id == kCmdEcho) r.last = kToEnd;  // Echo writes past its area and may lengthen the sample
    return r;
}

}  // namespace

void editchangebegin(int16_t id) {
    const int sample = app.WindowSample[app.ActiveWindow];
    const SampleSlot& s = store.SampleTable[sample];
    const int32_t pos = std::clamp(s.Pos, int32_t(0), s.Size);
    Range r;
    switch (id) {
    case kCmdCut:
    case kCmdRemoveArea:
    case kCmdZero: r = area(s); break;
    // The new bytes go in before Pos: none of those there change.
    case kCmdPaste:
    case kCmdPasteZero: r = Range{pos, pos}; break;
    case kCmdMix:
        r = Range{pos, int32_t(std::min<int64_t>(kToEnd, int64_t(pos) + store.SampleTable[kClipboard].Size))};
        break;
    default:
        if (!iseffect(id)) return;
        r = effectrange(id, s);
        break;
    }
    changebegin(sample, r.first, r.last, buttonname(id));
}
