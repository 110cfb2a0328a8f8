#include "edit/stepbytes.h"

#include <algorithm>
#include <cstring>

#include "edit/bytemove.h"
#include "model/dialogs.h"
#include "store/samples.h"
#include "store/vm.h"

namespace {

// The chain, or a sample's second place, goes through the second channel.
constexpr int kSampleChannel = 1, kSecondChannel = 2;

// The bytes before position at in its chunk: a chunk's first byte has the whole chunk before.
int32_t before(int32_t at) { return at % kChunkBytes == 0 ? kChunkBytes : at % kChunkBytes; }

void show(ShownWork* shown, int32_t run) {
    if (!shown) return;
    const int percent = int((shown->done + 1) * 100 / std::max<int64_t>(1, shown->total));
    if (percent != shown->shown) showprogress("Processing...\n%i%% done", percent);
    shown->shown = percent;
    shown->done += run;
}

}  // namespace

bool transfer(Transfer how, int sample, int32_t at, ChunkChain& chain, int32_t from, int32_t n, ShownWork* shown) {
    const bool intosample = how == Transfer::Give || how == Transfer::Exchange;
    const bool intochain = how == Transfer::Keep || how == Transfer::Exchange;
    for (int32_t done = 0; done < n;) {
        int32_t left, chainleft;
        uint8_t* s = chunkaccess(kSampleChannel, sample, at + done, &left, intosample ? Access::Write : Access::Read);
        uint8_t* c = chainaccess(kSecondChannel, chain, from + done, intochain, &chainleft);
        if (!s || !c) return false;
        size_t run = size_t(std::min({left, chainleft, n - done}));
        show(shown, int32_t(run));
        switch (how) {
        case Transfer::Keep: std::memcpy(c, s, run); break;
        case Transfer::Give: std::memcpy(s, c, run); break;
        case Transfer::Exchange: std::swap_ranges(s, s + run, c); break;
        case Transfer::Compare:
            if (std::memcmp(s, c, run) != 0) return false;
            break;
        }
        done += int32_t(run);
    }
    return true;
}

bool shift(int sample, int32_t from, int32_t to, int32_t n, ShownWork* shown) {
    // Bytes that stay where they are are not reached: on the swap file that would read and
    // write back every one of them.
    if (from == to) return true;
    // Down from the front, up from the back: no byte is overwritten before it has moved.
    const bool up = to > from;
    for (int32_t done = 0; done < n;) {
        const int32_t left = n - done;
        int32_t run, source, target;
        if (up) {
            run = std::min({before(from + left), before(to + left), left});
            source = from + left - run, target = to + left - run;
        } else {
            source = from + done, target = to + done;
            run = std::min({kChunkBytes - source % kChunkBytes, kChunkBytes - target % kChunkBytes, left});
        }
        int32_t remaining;
        const uint8_t* s = chunkaccess(kSecondChannel, sample, source, &remaining);
        uint8_t* d = chunkaccess(kSampleChannel, sample, target, &remaining, Access::Write);
        if (!s || !d) return false;
        show(shown, run);
        movebytes(d, s, size_t(run));
        done += run;
    }
    return true;
}

bool chunksup(int sample, int32_t at, ChunkChain& in) {
    const int32_t offset = at % kChunkBytes, count = int32_t(in.chunks.size());
    const size_t k = size_t(at / kChunkBytes) + (offset > 0 ? 1 : 0);
    chunkinsert(sample, k, in);
    if (offset == 0 || shift(sample, at, at + count * kChunkBytes, kChunkBytes - offset)) return true;
    chunkremove(sample, k, size_t(count));
    return false;
}

bool chunksdown(int sample, int32_t at, int32_t count) {
    const int32_t offset = at % kChunkBytes;
    if (offset > 0 && !shift(sample, at + count * kChunkBytes, at, kChunkBytes - offset)) return false;
    chunkremove(sample, size_t(at / kChunkBytes) + (offset > 0 ? 1 : 0), size_t(count));
    return true;
}
