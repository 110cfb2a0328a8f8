#include "files/transfer.h"

#include "gfx/debugtrace.h"
#include "model/dialogs.h"

namespace {

// The progress and the trace name the last chunk the step reaches, as a step a chunk would.
template <typename Move>
int32_t step(Transfer& t, int64_t done, int32_t n, Move move) {
    int64_t at = t.start + done;
    int64_t last = n > 0 ? (at + n - 1) / kChunkBytes * kChunkBytes : at;
    int64_t reached = done + (last > at ? last - at : 0);
    int percent = t.total > 0 ? int(reached * 100 / t.total) : 0;
    if (percent != t.shown) showprogress(t.progress, t.path, percent);
    t.shown = percent;
    debugtrace("L:%li ", long(reached));
    int32_t moved = at > kMaxSampleBytes ? 0 : move(int32_t(at));
    debugtrace("X");
    return moved;
}

}  // namespace

int32_t transferread(Transfer& t, int64_t done, int handle, int32_t n) {
    return step(t, done, n, [&](int32_t at) { return vmread(t.sample, at, handle, n); });
}

int32_t transferwrite(Transfer& t, int64_t done, int handle, int32_t n) {
    return step(t, done, n, [&](int32_t at) { return vmwrite(t.sample, at, handle, n); });
}

int32_t transferfill(Transfer& t, int64_t done, int32_t n, const BlockFiller& fill) {
    return step(t, done, n, [&](int32_t at) { return vmfill(t.sample, at, n, fill); });
}

int32_t transfereach(Transfer& t, int64_t done, int32_t n, const BlockTaker& take) {
    return step(t, done, n, [&](int32_t at) { return vmeach(t.sample, at, n, take); });
}
