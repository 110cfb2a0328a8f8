// The steps, the change being made, and the budget that bounds what they keep.
#include "edit/history.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "edit/historystep.h"
#include "edit/stepbytes.h"
#include "model/dialogs.h"
#include "model/engine.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"

namespace {

// The budget: a quarter of the store as it would be free without the history. Keeping a step
// costs no time (its chain takes the range's chunks as they are and the change writes copies),
// so only the room it takes bounds it.
constexpr int kBudgetShare = 4;

struct Pending {
    bool open = false;
    bool kept = false;    // the step's chain holds the range's chunks; else the change is too large
    uint64_t writes = 0;  // the sample's writes when the change began, when the range is not kept
    Step step;
};

struct History {
    std::deque<Step> steps;  // oldest first: [0, done) undo, [done, end) redo
    size_t done = 0;
    Pending pending;
};
History history;

// What the history holds that no sample does: the chunks its steps share with a sample cost
// nothing.
int64_t held() { return vmkeptbytes(); }

int64_t budget() {
    vmfreespace();
    return (int64_t(store.VmFree.Total) + held()) / kBudgetShare;
}

void dropfront() {
    chaintrim(history.steps.front().bytes, 0);
    history.steps.pop_front();
    if (history.done > 0) --history.done;
}

void dropredo() {
    while (history.steps.size() > history.done) {
        chaintrim(history.steps.back().bytes, 0);
        history.steps.pop_back();
    }
}

// Drops the oldest steps until need more bytes fit, never the step at index keep.
void fitbudget(int64_t need, size_t keep) {
    while (!history.steps.empty() && keep != 0 && held() + need > budget()) {
        dropfront();
        --keep;
    }
}

void dropsample(int s) {
    for (size_t i = history.steps.size(); i-- > 0;) {
        if (history.steps[i].sample != s) continue;
        chaintrim(history.steps[i].bytes, 0);
        history.steps.erase(history.steps.begin() + long(i));
        if (i < history.done) --history.done;
    }
}

bool sameheader(const SampleHeader& a, const SampleHeader& b) {
    return std::memcmp(a.bytes, b.bytes, kHeaderBytes) == 0;
}

// Only the chunks the change made the sample's own copies of can differ from the step's.
bool changed(Pending& p) {
    Step& st = p.step;
    const SampleSlot& s = store.SampleTable[st.sample];
    if (s.Size != st.other.Size || !sameheader(s.Header, st.other.Header)) return true;
    if (!p.kept) return samplewrites(st.sample) != p.writes;
    const int32_t end = st.first + st.length, base = st.first / kChunkBytes;
    for (size_t j = 0; j < st.bytes.chunks.size(); ++j) {
        const int32_t k = base + int32_t(j);
        if (size_t(k) < s.Chunks.size() && s.Chunks[size_t(k)] == st.bytes.chunks[j]) continue;
        const int32_t from = std::max(st.first, k * kChunkBytes), to = std::min(end, (k + 1) * kChunkBytes);
        if (!transfer(Transfer::Compare, st.sample, from, st.bytes, chainstart(st) + (from - st.first), to - from))
            return true;
    }
    return false;
}

// A recording writes into its sample until it stops: its change stays open till then.
bool recordingon() { return engine.recording && !engine.analyzing; }

void closechange() {
    Pending& p = history.pending;
    if (!p.open) return;
    p.open = false;
    vmbeforenewchunks(nullptr);
    if (!changed(p)) {
        chaintrim(p.step.bytes, 0);
        // ZERO and MIX mark the sample before they know whether a byte changes.
        smpsetmodified(p.step.sample, p.step.other.Modified);
        return;
    }
    dropredo();
    if (!p.kept) {
        // The steps before it would give back bytes this change has replaced.
        dropsample(p.step.sample);
        msgbox("This change is too large to keep:\nit can not be undone.");
        return;
    }
    history.steps.push_back(std::move(p.step));
    p.step = Step{};
    ++history.done;
}

}  // namespace

void changebegin(int sample, int32_t first, int32_t last, const std::string& name) {
    if (history.pending.open && recordingon()) return;
    closechange();
    if (sample <= kClipboard || sample >= kSlots || store.SampleTable[sample].Zoom == 0) return;
    const SampleSlot& s = store.SampleTable[sample];
    first = std::clamp(first, int32_t(0), s.Size);
    last = std::clamp(last, first, s.Size);
    Pending& p = history.pending;
    p = Pending{true, true, samplewrites(sample), Step{sample, name, first, last - first, stateof(sample), {}}};
    // The change may write every chunk of its range: room for copies of them all.
    const int64_t need = chainspan(chainend(p.step, p.step.length));
    p.kept = need <= budget();
    if (p.kept) {
        // The change drops the redo steps when it closes: over the budget they go before any
        // older step.
        if (held() + need > budget()) dropredo();
        fitbudget(need, history.steps.size());
        p.kept = chainshare(sample, first, p.step.length, p.step.bytes);
    }
    // A change that takes chunks writes the sample, and then it drops the redo steps when it
    // closes: they give their chunks back before it takes the first, so that it can have them.
    if (history.steps.size() > history.done) vmbeforenewchunks(dropredo);
}

void changeend() {
    if (!recordingon()) closechange();
}

int historystep(int16_t id) {
    if (recordingon()) return 0;
    closechange();
    const bool redo = id == kCmdRedo;
    if (redo ? history.done == history.steps.size() : history.done == 0) {
        statusline("%-*s", kStatusCells, redo ? "Nothing to redo." : "Nothing to undo.");
        return 1;
    }
    const size_t at = redo ? history.done : history.done - 1;
    Step& st = history.steps[at];
    if (!applystep(st)) return 1;
    history.done = redo ? history.done + 1 : history.done - 1;
    // What a step keeps after it has been applied is the other state's bytes, which may be more.
    fitbudget(0, at);
    statusline(
        "%-*.*s", kStatusCells, kStatusCells,
        (std::string(redo ? "Redo: " : "Undo: ") + st.name + " (" + store.SampleTable[st.sample].Name + ")").c_str());
    return 1;
}

void removesample(int s) {
    if (s <= kClipboard || s >= kSlots || store.SampleTable[s].Zoom == 0) return;
    smpremove(s);
    dropsample(s);
    for (Step& st : history.steps)
        if (st.sample > s) --st.sample;
    Pending& p = history.pending;
    if (p.open && p.step.sample == s) {
        chaintrim(p.step.bytes, 0);
        p = Pending{};
        vmbeforenewchunks(nullptr);
    } else if (p.open && p.step.sample > s) {
        --p.step.sample;
    }
}

void samplesaved(int s) {
    smpsaved(s);
    for (Step& st : history.steps)
        if (st.sample == s) st.other.Modified = true;
}

void historyclear() {
    vmbeforenewchunks(nullptr);
    chaintrim(history.pending.step.bytes, 0);
    while (!history.steps.empty()) dropfront();
    history = History{};
}
