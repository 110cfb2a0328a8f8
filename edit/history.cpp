// The steps, the change being made, and the budget that bounds what they keep.
#include "edit/history.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "edit/historystep.h"
#include "edit/stepbytes.h"
#include "gui/dialogs.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/vm.h"

namespace {

// The budget: a quarter of the store as it would be free without the history, at most this.
constexpr int64_t kBudgetCeiling = int64_t(256) << 20;
constexpr int kBudgetShare = 4;

struct Pending {
    bool open = false;
    bool kept = false;  // the bytes are in the step's chain; else the change is too large
    uint64_t hash = 0;  // of the bytes, when they are not kept
    Step step;
};

struct History {
    std::deque<Step> steps;  // oldest first: [0, done) undo, [done, end) redo
    size_t done = 0;
    Pending pending;
};
History history;

int64_t held() {
    int64_t n = 0;
    for (const Step& s : history.steps) n += s.bytes.capacity();
    return n;
}

int64_t budget() {
    vmfreespace();
    return std::min(kBudgetCeiling, (int64_t(VmFree.Total) + held()) / kBudgetShare);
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

bool sameheader(const SampleHeader& a, const SampleHeader& b) { return std::memcmp(a.bytes, b.bytes, kHeaderBytes) == 0; }

bool changed(const Pending& p) {
    const Step& st = p.step;
    const SampleSlot& s = SampleTable[st.sample];
    if (s.Size != st.other.Size || !sameheader(s.Header, st.other.Header)) return true;
    if (!p.kept) return rangehash(st.sample, st.first, st.length) != p.hash;
    return !transfer(Transfer::Compare, st.sample, st.first, st.bytes, chainstart(st), st.length);
}

// A recording writes into its sample until it stops: its change stays open till then.
bool recordingon() { return recording && !analyzing; }

void closechange() {
    Pending& p = history.pending;
    if (!p.open) return;
    p.open = false;
    if (!changed(p)) {
        chaintrim(p.step.bytes, 0);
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
    if (sample <= kClipboard || sample >= kSlots || SampleTable[sample].Zoom == 0) return;
    const SampleSlot& s = SampleTable[sample];
    first = std::clamp(first, int32_t(0), s.Size);
    last = std::clamp(last, first, s.Size);
    Pending& p = history.pending;
    p = Pending{true, true, 0, Step{sample, name, first, last - first, stateof(sample), {}}};
    const int64_t need = chainspan(chainend(p.step, p.step.length));
    p.kept = need <= budget();
    if (p.kept) {
        fitbudget(need, history.steps.size());
        p.kept = chainreserve(p.step.bytes, chainend(p.step, p.step.length)) &&
                 transfer(Transfer::Keep, sample, first, p.step.bytes, chainstart(p.step), p.step.length);
    }
    if (!p.kept) {
        chaintrim(p.step.bytes, 0);
        p.hash = rangehash(sample, first, p.step.length);
    }
}

void changeend() {
    if (!recordingon()) closechange();
}

int historystep(int16_t id) {
    if (recordingon()) return 0;
    closechange();
    const bool redo = id == kRedo;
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
    statusline("%-*.*s", kStatusCells, kStatusCells, (std::string(redo ? "Redo: " : "Undo: ") + st.name + " (" +
                                                         SampleTable[st.sample].Name + ")").c_str());
    return 1;
}

void removesample(int s) {
    if (s <= kClipboard || s >= kSlots || SampleTable[s].Zoom == 0) return;
    smpremove(s);
    dropsample(s);
    for (Step& st : history.steps)
        if (st.sample > s) --st.sample;
    Pending& p = history.pending;
    if (p.open && p.step.sample == s) {
        chaintrim(p.step.bytes, 0);
        p = Pending{};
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
    chaintrim(history.pending.step.bytes, 0);
    while (!history.steps.empty()) dropfront();
    history = History{};
}
